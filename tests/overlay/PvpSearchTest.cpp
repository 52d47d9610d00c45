/*
 * Follows the random opponent search from its level and energy gates to a loaded fight, with a
 * second player scripted on the same room service. Game and peer advance together through pump(),
 * which runs frames and polls the peer until a condition holds. The long test depends on its
 * order: the game waits in a room, the peer connects, joins and subscribes there, and then the
 * peer's profile leads to the fight.
 */
#include "../room/RoomTestKit.h"
#include "OverlayTesting.h"
#include "engine/display/TextField.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/PlayableCreature.h"
#include "online/PvpMatch.h"
#include "online/PvpProfile.h"
#include "scenes/BattleScene.h"
#include "zembra/display/Movie.h"

namespace {

using namespace roomtest;

class PvpSearch : public OverlayTest {
protected:
  void SetUp() override {
    OverlayTest::SetUp();
    // Starts from the room tests' options and replaces just the key pair with the game's.
    room::CoreOptions options = testOptions();
    options.appKey = game().appWarp.APIKEY;
    options.secret = game().appWarp.SECRETEKEY;
    service = room::LocalRoomService::create(options);
    game().appWarp.connector = service->connector();
  }

  PlayableCreature& creature() const {
    return static_cast<PlayableCreature&>(*CreaturesManager::inst->getInst(game().selectedChar));
  }
  zembra::Movie& searchButton() const { return dynamic_cast<zembra::Movie&>(part(*ui()._pvp_mc, "search")); }
  // The game's frames and the raw peer's deliveries until `done`.
  bool pump(const std::function<bool()>& done) {
    // At most 400 rounds of 0.02 seconds, so 8 seconds of game time, before it gives up with
    // false. The condition is asked after the frames, so at least one round runs even if it
    // already holds. The raw peer receives nothing unless it is polled here.
    for (int i = 0; i < 400; ++i) {
      frames(0.02);
      if (peer)
        peer->client.poll();
      if (done())
        return true;
    }
    return false;
  }

  std::shared_ptr<room::LocalRoomService> service;
  // Null until a test brings in a stranger. Members are destroyed in reverse order, so the peer
  // goes before the service it is connected to.
  std::unique_ptr<Peer> peer;
};

TEST_F(PvpSearch, TheRandomSearchOpensFromLevelFive) {
  struct Case {
    std::int32_t level;
    const char* frame;
    bool touchable;
    const char* status;
  };
  // Levels 4 and 5 are the two sides of the gate; 1 and 30 lie well away from it.
  const Case cases[] = {
      {1, "lock", false, "higher level required: 5"},
      {4, "lock", false, "higher level required: 5"},
      {5, "default", true, ""},
      {30, "default", true, ""},
  };
  for (const Case& c : cases) {
    creature().level = c.level;
    ui().showPvp(true);
    // The number is read before goTo() moves the button. If the named frame has that same number,
    // the button was already showing it.
    const std::int32_t shown = searchButton().frame();
    EXPECT_EQ(searchButton().goTo(c.frame).frame(), shown) << c.level << " shows " << c.frame;
    EXPECT_EQ(searchButton().touchable(), c.touchable) << c.level;
    EXPECT_EQ(visible(*ui()._pvp_mc, "search/ecost_txt"), c.touchable) << c.level;
    // The price is filled in even on a locked button, where it is hidden.
    EXPECT_EQ(text(*ui()._pvp_mc, "search/ecost_txt"), "15");
    EXPECT_EQ(text(*ui()._pvp_mc, "txt"), c.status) << c.level;
    frames(0.1);
    screenshot("pvp_panel_level" + std::to_string(c.level));
    tap("pvp_mc/back");
  }
}

TEST_F(PvpSearch, BelowFifteenEnergyTheSearchOpensTheEnergyWindow) {
  creature().level = 6;
  // One short of the 15 the search costs.
  game().gameVars.energy = 14;
  ui().showPvp(true);
  tap("pvp_mc/search");
  ASSERT_TRUE(game().getChildByName("energyWindow_sp"));
  EXPECT_TRUE(onTop(*game().getChildByName("energyWindow_sp")));
  EXPECT_TRUE(visible(*ui()._pvp_mc, "search"));
  EXPECT_FALSE(visible(*ui()._pvp_mc, "loading"));
  // Frames run on so that a search started by mistake would have time to reach the service.
  frames(0.2);
  EXPECT_EQ(service->core().sessionCount(), 0u) << "no search started";
  EXPECT_EQ(game().gameVars.energy, 14);
}

TEST_F(PvpSearch, AStrangerInTheBandIsFoundAndItsProfileOpensThePvpFight) {
  creature().level = 10;
  game().gameVars.energy = 50;
  ui().showPvp(true);
  tap("pvp_mc/search");
  EXPECT_TRUE(visible(*ui()._pvp_mc, "loading"));
  EXPECT_EQ(game().appWarp.exactRoomId, "");
  EXPECT_EQ(game().appWarp._lvlRange, 9) << "levels 9 and 10 meet";
  // The game has to be waiting in its room before the peer starts, because the room's id is read
  // from it below.
  ASSERT_TRUE(pump([&] { return text(*ui()._pvp_mc, "txt") == "Searching for Opponent..."; }));
  screenshot("pvp_random_search");

  peer = std::make_unique<Peer>(service->connector());
  peer->client.connect("stranger");
  ASSERT_TRUE(pump([&] { return peer->rec->has("connect 0"); }));
  // The peer asks for a room by the game's own properties, so the service can match it with the
  // waiting game. The reply logged by the peer has to name that very room.
  peer->client.joinRoomWithProperties(game().appWarp.roomProperties());
  const std::string room = game().appWarp.roomID;
  ASSERT_TRUE(pump([&] { return peer->rec->has("join 0 " + room); }));
  peer->client.subscribeRoom(room);
  // The match is expected to be live only once the peer has both joined the room and subscribed to
  // it.
  ASSERT_TRUE(pump([&] { return game().pvpMatch().live(); }));
  EXPECT_EQ(text(*ui()._pvp_mc, "txt"), "Opponent Found!");
  screenshot("pvp_opponent_found");
  const PvpProfile stranger{"enemycat", "Stranger", 9, startingLook(), {0.05, 40, 0.1, 20, 0.1, 700}, 3, "web"};
  // The profile travels as JSON text in a chat message, and the fight ticket awaited next is made
  // from its arrival.
  peer->client.sendChat(stranger.message().dump());
  ASSERT_TRUE(pump([&] { return game().selectedTournament.has_value(); }));
  EXPECT_FALSE(ui()._pvp_mc->visible());
  const FightTicket& ticket = *game().selectedTournament;
  EXPECT_TRUE(ticket.pvp);
  EXPECT_FALSE(ticket.friendly);
  EXPECT_EQ(ticket.reward.money, 70);
  ASSERT_TRUE(game().pvpMatch().multiplayerCreature);
  EXPECT_EQ(game().pvpMatch().multiplayerCreature->name, "Stranger");
  // The peer's recorder keeps what it received as lines of text, so our profile is recognised by
  // its id field within any of them.
  ASSERT_TRUE(pump([&] {
    return std::any_of(peer->rec->lines.begin(), peer->rec->lines.end(),
                       [](const std::string& line) { return line.find("\"id\":\"pvp\"") != std::string::npos; });
  })) << "our profile reaches the peer, again after its own";
  // The fight's set-up finishes before the game goes, so nothing it loads is left behind.
  ASSERT_TRUE(pump([&] {
    // The cast gives null while another scene is current, and the engine is missing until the
    // set-up is done, so both have to be there.
    const auto* battle = dynamic_cast<scenes::BattleScene*>(game().mCurrentScene.get());
    return battle && battle->engine();
  }));
}

} // namespace
