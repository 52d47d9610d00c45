/*
 * Plays whole matches between the real game and a scripted peer, both connected to one room
 * service inside the test. A match goes through meet, sendProfile and startFight in that order:
 * the peer joins the game's room, its profile opens the battle, and its "loaded" message lets the
 * first turn begin. After that the two sides exchange moves, and the tests check the turns, the
 * charges and the saved record. Time passes only through pump or the shell's frames, and the peer
 * receives messages only while pump runs.
 */
#include "../room/RoomTestKit.h"
#include "Scenario.h"
#include "battle/BattleEngine.h"
#include "engine/display/TextField.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/PlayableCreature.h"
#include "online/PvpMatch.h"
#include "online/PvpProfile.h"
#include "online/PvpTurn.h"
#include "scenes/BattleScene.h"
#include "ui/PvpPanel.h"
#include "ui/Ui.h"
#include "zembra/display/Movie.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using namespace roomtest;
using nlohmann::json;

// The real game against a raw client of the room service standing in for the other player's device.
class PvpBattle : public ::testing::Test {
protected:
  void SetUp() override {
    shell.boot();
    room::CoreOptions options = testOptions();
    // The service takes the game's own key and secret, so the game can connect with its settings
    // unchanged.
    options.appKey = game().appWarp.APIKEY;
    options.secret = game().appWarp.SECRETEKEY;
    service = room::LocalRoomService::create(options);
    game().appWarp.connector = service->connector();
    // One level above the peer's 9, which decides the points paid for a win.
    creature().level = 10;
    game().gameVars.energy = 50;
  }

  Game& game() const { return shell.game(); }
  // The room named the peer for the next move.
  bool peerHoldsTheTurn() const { return !peer->rec->moves.empty() && peer->rec->moves.back().nextTurn == "stranger"; }
  PlayableCreature& creature() {
    return static_cast<PlayableCreature&>(*CreaturesManager::inst->getInst(game().selectedChar));
  }
  // Null while another scene is shown, and fight() passes that on, so both can be polled during
  // the switch. clockText() makes no such check and needs the battle on screen.
  scenes::BattleScene* battle() { return dynamic_cast<scenes::BattleScene*>(game().mCurrentScene.get()); }
  BattleEngine* fight() { return battle() ? battle()->engine() : nullptr; }
  std::string clockText() { return static_cast<engine::TextField&>(Scenario::below(*battle(), "skillsBg/txt")).text(); }

  // The game's frames and the peer's deliveries until `done`, at most `seconds` of the game's time.
  bool pump(const std::function<bool()>& done, double seconds = 20) {
    // The condition is tested after each step, so at least one step always runs. The peer must
    // exist already, because every step polls its client.
    for (double t = 0; t < seconds; t += 0.02) {
      shell.frames(0.02);
      peer->client.poll();
      if (done())
        return true;
    }
    return false;
  }
  bool said(const std::string& fragment) const {
    return std::any_of(peer->rec->lines.begin(), peer->rec->lines.end(),
                       [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
  }

  // The panel's search (a private room's when `room` is given) and the peer in its room, profiles not yet sent.
  void meet(const std::string& room = "") {
    if (room.empty()) {
      game()._ui->showPvp(true);
      shell.tap("pvp_mc/search");
    } else {
      game()._ui->pvpPanel().challengeFriend(room);
    }
    // Created before the first pump, which polls it, but connected only once the game has its
    // room. That way the game is the creator and moves first.
    peer = std::make_unique<Peer>(service->connector());
    ASSERT_TRUE(pump([&] { return game().appWarp.State == 3 && !game().appWarp.roomID.empty(); }));
    peer->client.connect("stranger");
    ASSERT_TRUE(pump([&] { return peer->rec->has("connect 0"); }));
    peer->client.joinRoomWithProperties(game().appWarp.roomProperties());
    // The peer joins by properties and not by ID; waiting for a join with this ID proves that it
    // found the game's room.
    const std::string id = game().appWarp.roomID;
    ASSERT_TRUE(pump([&] { return peer->rec->has("join 0 " + id); }));
    peer->client.subscribeRoom(id);
    ASSERT_TRUE(pump([&] { return game().pvpMatch().live(); }));
  }
  void sendProfile() {
    // The 3 is the peer's arena roll and the 9 its level. The tests of the arena and the points
    // rely on both.
    const PvpProfile stranger{"enemycat", "Stranger", 9, startingLook(), {0.05, 40, 0.1, 20, 0.1, 700}, 3, "web"};
    peer->client.sendChat(stranger.message().dump());
  }
  // Both sides loaded: the room game starts with the game's turn (the creator moves first).
  void startFight() {
    // The battle must exist before "loaded" is sent. Attached handlers then mean that the game may
    // move.
    ASSERT_TRUE(pump([&] { return fight() != nullptr; }));
    peer->client.sendChat(R"({"id":"loaded"})");
    ASSERT_TRUE(pump([&] { return fight()->handlersAttached(); }, 30));
  }
  // The game's own move as the peer receives it.
  std::optional<PvpTurn> lastMoveOfTheGame() const {
    // Searches from the newest move back and skips the peer's moves and those without data. The
    // result is empty until the game has moved, so callers wait for a value before they read it.
    for (auto it = peer->rec->moves.rbegin(); it != peer->rec->moves.rend(); ++it)
      if (it->sender == game().appWarp.User && !it->moveData.empty())
        return PvpTurn::read(it->moveData);
    return std::nullopt;
  }

  // Members are destroyed in reverse order, so the peer goes before the service it is connected
  // to, and the game goes last.
  Scenario shell;
  std::shared_ptr<room::LocalRoomService> service;
  std::unique_ptr<Peer> peer;
};

TEST_F(PvpBattle, ARandomOpponentsFightIsChargedPlayedWithTheClockAndItsWinBooked) {
  meet();
  sendProfile();
  ASSERT_TRUE(pump([&] { return battle() != nullptr; }));
  // The entry charge is made and saved before anything loads.
  EXPECT_EQ(game().gameVars.energy, 25);
  EXPECT_EQ(game().gameVars.multiplayer.loses, 1);
  EXPECT_EQ(game().gameVars.multiplayer.points, -25);
  EXPECT_EQ(shell.savedRecord()["gameVars"]["energy"], 25);
  startFight();
  EXPECT_TRUE(said(R"({"id":"loaded"})"));
  // Our roll and the peer's 3 name the arena.
  const int arena = game().pvpMatch().selectedArena + 3 + 1;
  // For example, a roll of 2 gives 2 + 3 + 1 = 6 and "arena_06_opt"; from 10 on no zero is added.
  EXPECT_EQ(battle()->arenaImg(), std::string("arena_") + (arena < 10 ? "0" : "") + std::to_string(arena) + "_opt");
  EXPECT_EQ(clockText(), "15");
  // Slightly over a second, so that the clock has surely ticked once.
  shell.frames(1.05);
  EXPECT_EQ(clockText(), "14");
  shell.screenshot("pvp_fight_clock");

  const int slot = Scenario::dearestAffordableSkill(*fight());
  shell.tap("battle/skill" + std::to_string(slot));
  ASSERT_TRUE(pump([&] { return lastMoveOfTheGame().has_value(); }));
  EXPECT_EQ(lastMoveOfTheGame()->kind, PvpTurn::Kind::Action);
  // The action carries its random rolls with it, six of them for crit.
  EXPECT_EQ(lastMoveOfTheGame()->action.randoms->crit.size(), 6u);

  // A move that does not parse passes the peer's turn; the game's clock then runs out.
  peer->client.sendMove("{not json");
  ASSERT_TRUE(pump([&] { return fight()->handlersAttached(); }));
  // The limit of 20 seconds leaves room for the full 15 second turn. The skill played earlier is
  // the last move until then, so the wait ends only on a new one.
  ASSERT_TRUE(pump([&] { return lastMoveOfTheGame()->kind == PvpTurn::Kind::TimeUp; }, 20));
  EXPECT_FALSE(fight()->handlersAttached());

  // The win form tells its receiver that it has won, so the peer sending it gives the game result
  // 1.
  peer->client.sendMove(R"({"win":true})");
  ASSERT_TRUE(pump([&] { return fight()->result() == 1; }));
  shell.frames(2);
  const MultiplayerStats& stats = game().gameVars.multiplayer;
  EXPECT_EQ(stats.wins, 1);
  EXPECT_EQ(stats.loses, 0) << "the entry's loss taken back";
  // -25 + 90 = 65: the loss is taken back, but the 25 points and the 25 energy of the entry are
  // not.
  EXPECT_EQ(stats.points, 65) << "90 for a win against a level below, after the entry's 25";
  EXPECT_EQ(stats.streak, 1);
  EXPECT_EQ(game().gameVars.energy, 25);
  const auto saved = shell.savedRecord()["gameVars"]["multiplayer"];
  EXPECT_EQ(saved["wins"], 1);
  EXPECT_EQ(saved["loses"], 0);
  EXPECT_EQ(saved["points"], 65);
}

TEST_F(PvpBattle, APeerThatLeavesDuringTheSwitchLeavesTheConnectionErrorAndNothingBooked) {
  meet();
  sendProfile();
  // No frame runs between the profile and this, so the peer is gone before the battle can load.
  peer->client.leaveRoom(game().appWarp.roomID);
  ASSERT_TRUE(pump([&] { return game()._ui->_yes_no_mc && game()._ui->_yes_no_mc->visible(); }));
  EXPECT_EQ(fight(), nullptr);
  // The charge belongs to entering the battle, so a match that ends earlier must leave energy and
  // record as they were.
  EXPECT_EQ(game().gameVars.energy, 50);
  EXPECT_EQ(game().gameVars.multiplayer.loses, 0);
  EXPECT_EQ(game().gameVars.multiplayer.points, 0);
  shell.tap("yes_no_mc/ok");
  ASSERT_TRUE(shell.runUntil([&] { return shell.mapReady(); }, 20));
}

TEST_F(PvpBattle, AFriendsFightInAPrivateRoomChargesAndBooksNothing) {
  meet("friends");
  sendProfile();
  ASSERT_TRUE(pump([&] { return battle() != nullptr; }));
  // This flag sets the fight apart from a ranked one, which would have charged 25 energy by now.
  EXPECT_TRUE(game().selectedTournament->friendly);
  startFight();
  // The game's turn runs out; the win form follows in the peer's turn.
  ASSERT_TRUE(pump([&] { return lastMoveOfTheGame().has_value(); }, 20));
  peer->client.sendMove(R"({"win":true})");
  ASSERT_TRUE(pump([&] { return fight()->result() == 1; }));
  shell.frames(2);
  const MultiplayerStats& stats = game().gameVars.multiplayer;
  EXPECT_EQ(stats.wins, 0);
  EXPECT_EQ(stats.loses, 0);
  EXPECT_EQ(stats.points, 0);
  EXPECT_EQ(game().gameVars.energy, 50);
}

TEST_F(PvpBattle, AHostilePeersBrokenProfilesOpenNothingAndItsBrokenMovesOnlyPassItsTurns) {
  meet();
  const PvpProfile stranger{"enemycat", "Stranger", 9, startingLook(), {0.05, 40, 0.1, 20, 0.1, 700}, 3, "web"};
  const json good = stranger.message();
  // Each copy differs from the good profile in one field only, so each tests a single check: an
  // unknown creature, an arena or level out of range, a repeated look part, a text for a number,
  // and a frame out of range.
  std::vector<json> broken(6, good);
  broken[0]["creature"] = "enemydragon";
  broken[1]["arena"] = 9;
  broken[2]["level"] = 100000;
  broken[3]["look"].push_back(good["look"][0]);
  broken[4]["stats"]["life"] = "lots";
  broken[5]["look"][0]["frame"] = 40;
  for (const json& profile : broken)
    peer->client.sendChat(profile.dump());
  peer->client.sendChat("{not json");
  // The condition is never true, so this just runs two seconds for all the messages to arrive.
  pump([] { return false; }, 2);
  EXPECT_FALSE(game().selectedTournament.has_value()) << "no broken profile opens the fight";
  EXPECT_EQ(game().gameVars.energy, 50);
  EXPECT_EQ(game().gameVars.multiplayer.loses, 0);

  // The good profile goes through the same room, which shows that the broken ones did not end the
  // match.
  peer->client.sendChat(good.dump());
  startFight();
  const std::int32_t life = fight()->playerLife;
  // The game's turn passes on its clock; then the peer's altered moves each pass the peer's turn.
  ASSERT_TRUE(pump([&] { return lastMoveOfTheGame().has_value(); }, 20));
  // Built from an action the peer's creature really has, so a rejection can only come from the one
  // change made to each copy.
  json action = PvpTurn::played(*fight()->fighter(Side::enemy).creature->returnActionById("basic_arm")).message();
  std::vector<json> moves(4, action);
  moves[0]["hitNumber"] = 50;
  moves[1]["id"] = "no_such_action";
  moves[2].erase("randoms");
  moves[3]["damage"] = 1e9;
  for (const json& move : moves) {
    // Between two peer moves the game's own turn has to run out on its 15 second clock, hence the
    // 30 seconds.
    ASSERT_TRUE(pump([&] { return peerHoldsTheTurn(); }, 30));
    peer->client.sendMove(move.dump());
    // The turn leaves the peer only if the room accepted the move; the game then has to deal with
    // the altered content.
    ASSERT_TRUE(pump([&] { return !peerHoldsTheTurn(); }, 10));
  }
  ASSERT_TRUE(pump([&] { return fight()->handlersAttached(); }, 30));
  EXPECT_EQ(fight()->playerLife, life) << "no altered move hurt the game's creature";
  // -1 means the fight is still undecided, so no altered move ended it either.
  EXPECT_EQ(fight()->result(), -1);
  EXPECT_EQ(game().gameVars.multiplayer.wins, 0);
}

TEST_F(PvpBattle, ThePanelShowsTheRecordAndFourWinsInARowPayTheChampionsCup) {
  // A reference to the live record, so the checks after showPvp see what the panel changed.
  MultiplayerStats& stats = game().gameVars.multiplayer;
  stats.wins = 7;
  stats.loses = 3;
  stats.points = 120;
  stats.cups = 1;
  stats.streak = 4;
  // The prize is checked as a difference from this, whatever the game starts with.
  const int money = game().gameVars.money;
  game()._ui->showPvp(true);
  engine::DisplayObject& panel = *game()._ui->_pvp_mc;
  const auto shown = [&](const char* name) {
    return static_cast<engine::TextField&>(Scenario::below(panel, name)).text();
  };
  EXPECT_EQ(shown("wins_txt"), "7");
  EXPECT_EQ(shown("loses_txt"), "3");
  EXPECT_EQ(shown("points_txt"), "120");
  EXPECT_EQ(shown("cups_txt"), "1") << "the new cup shows at the next opening";
  EXPECT_TRUE(Scenario::below(panel, "submit_scores").visible());
  // The cup is counted and saved at once, its coins once the track has shown it.
  EXPECT_EQ(stats.streak, 0);
  EXPECT_EQ(stats.cups, 2);
  EXPECT_EQ(shell.savedRecord()["gameVars"]["multiplayer"]["cups"], 2);
  shell.frames(2);
  EXPECT_EQ(static_cast<zembra::Movie&>(Scenario::below(panel, "skulls/skull4")).frame(), 2);
  EXPECT_EQ(static_cast<zembra::Movie&>(Scenario::below(panel, "skulls/skull5")).frame(), 3);
  shell.screenshot("pvp_panel_champion");
  // Two seconds in, the track has moved but the coins are still to come; they arrive within the
  // next 1.5 seconds, together with the dialog.
  EXPECT_EQ(game().gameVars.money, money);
  shell.frames(1.5);
  EXPECT_EQ(game().gameVars.money, money + 400);
  EXPECT_TRUE(game()._ui->_yes_no_mc->visible());
  EXPECT_EQ(shell.savedRecord()["gameVars"]["money"], money + 400);
}

} // namespace
