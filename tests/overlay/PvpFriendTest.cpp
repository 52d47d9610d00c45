/*
 * Plays the private-room search of the versus panel against a local room service that the fixture
 * creates itself. The service's connector is handed to the game before a search starts, so the
 * tests can watch both ends: the panel and its room id on one side, the session count on the
 * other. The usual path runs from the panel's challenge button through the room-name dialog to its
 * search button, and the tests vary what is typed into the room and nickname fields on the way.
 */
#include "OverlayTesting.h"
#include "engine/display/TextField.h"
#include "engine/platform/HeadlessPlatform.h"
#include "model/creatures/CreaturesManager.h"
#include "model/creatures/PlayableCreature.h"
#include "server/local/LocalRoomService.h"

#include <regex>

namespace {

class PvpFriend : public OverlayTest {
protected:
  void SetUp() override {
    OverlayTest::SetUp();
    // The service is given the key pair the game already holds, so both ends agree on it.
    room::CoreOptions options;
    options.appKey = game().appWarp.APIKEY;
    options.secret = game().appWarp.SECRETEKEY;
    service = room::LocalRoomService::create(options);
    game().appWarp.connector = service->connector();
    // Longer than the field's 15 characters.
    creature().creatureName = "Grimfang the Unbroken";
  }

  // The creature is looked up at each call, so it follows the character selected at that moment.
  // The static_cast is unchecked and relies on that character being a playable creature.
  PlayableCreature& creature() const {
    return static_cast<PlayableCreature&>(*CreaturesManager::inst->getInst(game().selectedChar));
  }
  engine::TextField& nicknameField() const {
    return dynamic_cast<engine::TextField&>(part(*ui()._pvp_mc, "input_txt"));
  }
  // From the panel's button through the room-name dialog, typing `typed` (nothing: the proposal stays).
  void searchTheRoom(const char* typed) {
    tap("pvp_mc/challenge_btn");
    EXPECT_EQ(ui()._yesFunction, "challengeFriend");
    auto& platform = title->driver.platform();
    // Backspace deletes the selected proposal first, so an empty string stands for an emptied
    // field, while null leaves the proposal in place.
    if (typed) {
      platform.textEditKey.emit(engine::TextEditKey::Backspace);
      platform.textInput.emit(typed);
    }
    tap("yes_no_mc/search");
  }

  std::shared_ptr<room::LocalRoomService> service;
};

TEST_F(PvpFriend, TheRoomNameIsCompletedToSixCharacters) {
  struct Case {
    const char* typed;
    const char* room;
  };
  // Short names are filled up to six with digits from 0 to 8. "ab" gets four; " a b" counts its
  // spaces, has four characters and gets two; the three Greek letters get three although they take
  // six bytes. A name of nothing but spaces counts as empty and falls back to a proposal.
  const Case cases[] = {
      {nullptr, "room[0-8]{2}"}, {"", "room[0-8]{2}"},     {"   ", "room[0-8]{2}"}, {"ab", "ab[0-8]{4}"},
      {"abcdef", "abcdef"},      {" a b", " a b[0-8]{2}"}, {"αβγ", "αβγ[0-8]{3}"},
  };
  for (const Case& c : cases) {
    ui().showPvp(true);
    searchTheRoom(c.typed);
    const std::string& room = game().appWarp.exactRoomId;
    EXPECT_TRUE(std::regex_match(room, std::regex(c.room))) << (c.typed ? c.typed : "(proposal)") << " -> " << room;
    EXPECT_EQ(text(*ui()._pvp_mc, "txt"), "SEARCHING PRIVATE ROOM: " + room);
  }
}

TEST_F(PvpFriend, SearchInTheRoomStartsAFreeSearchOnTheRoomServiceAtAnyLevel) {
  // Level 2 and no energy would both bar the random search, which needs level 5 and 15 energy; a
  // search for a friend has to ignore both.
  creature().level = 2;
  game().gameVars.energy = 0;
  ui().showPvp(true);
  ASSERT_TRUE(ui()._pvp_mc->visible());
  EXPECT_TRUE(onTop(*ui()._pvp_mc));
  EXPECT_TRUE(visible(*ui()._pvp_mc, "search"));
  searchTheRoom("pals42");
  EXPECT_EQ(ui()._yes_no_mc->parent(), nullptr);
  EXPECT_EQ(game().appWarp.exactRoomId, "pals42");
  EXPECT_EQ(game().appWarp._lvlRange, 2);
  EXPECT_TRUE(visible(*ui()._pvp_mc, "loading"));
  EXPECT_TRUE(visible(*ui()._pvp_mc, "cancel"));
  EXPECT_FALSE(visible(*ui()._pvp_mc, "search"));
  // The connection needs some frames to come about, so time passes before the game and the service
  // are asked about it.
  frames(0.2);
  screenshot("pvp_friend_search");
  EXPECT_TRUE(game().appWarp.Connected) << "the room service took the connection";
  EXPECT_EQ(service->core().sessionCount(), 1u);
  EXPECT_EQ(game().pvpMatch().ourName, game().appWarp.User) << "the match flow is told";
  EXPECT_EQ(game().gameVars.energy, 0) << "a friendly search is free";

  tap("pvp_mc/cancel");
  EXPECT_FALSE(game().appWarp.Connected);
  EXPECT_TRUE(visible(*ui()._pvp_mc, "search"));
  EXPECT_FALSE(visible(*ui()._pvp_mc, "loading"));
  EXPECT_EQ(text(*ui()._pvp_mc, "txt"), "");
  tap("pvp_mc/back");
  EXPECT_FALSE(ui()._pvp_mc->visible());
}

TEST_F(PvpFriend, CancellingTheRoomNameLeavesThePanelAsItWas) {
  ui().showPvp(true);
  tap("pvp_mc/challenge_btn");
  tap("yes_no_mc/cancel");
  EXPECT_TRUE(visible(*ui()._pvp_mc, "search"));
  EXPECT_FALSE(visible(*ui()._pvp_mc, "loading"));
  EXPECT_EQ(game().appWarp.exactRoomId, "");
  // The wait is as long as the one in which a real search connects, so a search started by mistake
  // would show up as a session.
  frames(0.2);
  EXPECT_EQ(service->core().sessionCount(), 0u);
}

TEST_F(PvpFriend, TheNicknameFieldDecidesTheStoredNickname) {
  // "Grimfang the Unbroken" cut to the field's 15 characters, spaces included.
  const std::string name = "Grimfang the Un";
  struct Case {
    const char* stored;
    const char* typed; // null: the field as the opening filled it
    const char* kept;  // null: the creature's name is kept as "default"
  };
  // "default" stands for no nickname of one's own, and the field then shows the creature's name.
  // Blanks typed over "Zed" bring the default back, an untouched field keeps what was stored, and
  // " Bob " is kept with its spaces.
  const Case cases[] = {
      {"default", nullptr, "default"},
      {"Zed", "  ", "default"},
      {"Zed", nullptr, "Zed"},
      {"default", " Bob ", " Bob "},
  };
  for (const Case& c : cases) {
    game().gameVars.multiplayer.nickname = c.stored;
    ui().showPvp(true);
    EXPECT_EQ(nicknameField().text(), std::string(c.stored) == "default" ? name : c.stored);
    if (c.typed)
      nicknameField().setText(c.typed);
    searchTheRoom("abcdef");
    EXPECT_EQ(game().gameVars.multiplayer.nickname, c.kept) << c.stored << " / " << (c.typed ? c.typed : "-");
    if (std::string(c.kept) == "default") {
      EXPECT_EQ(nicknameField().text(), name);
    }
    // Closing the panel lets the next case open it afresh, with the field filled from that case's
    // stored nickname.
    tap("pvp_mc/back");
  }
}

// The creature's name in the field counts as no choice made, so the stored "Zed" survives, whereas
// blanks would reset it to the default.
TEST_F(PvpFriend, AFieldEqualToTheCreaturesNameLeavesACustomNickname) {
  game().gameVars.multiplayer.nickname = "Zed";
  ui().showPvp(true);
  nicknameField().setText("Grimfang the Un");
  searchTheRoom("abcdef");
  EXPECT_EQ(game().gameVars.multiplayer.nickname, "Zed");
}

} // namespace
