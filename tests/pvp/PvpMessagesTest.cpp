/*
 * Checks what two players send each other in a PvP fight: the profile, the small chat messages and
 * the turns. Most tests build a message, turn it into text with peerText, read that text back and
 * compare the result with what was sent. The refusal tests start from a message that reads well
 * and spoil one field by its JSON pointer, so that an empty result comes from that field. The
 * remaining tests cover clamping, cutting and the length limits of the room.
 */
#include "../creatures/CreatureTesting.h"
#include "model/creatures/ActionTable.h"
#include "online/PvpChatMessage.h"
#include "online/PvpProfile.h"
#include "online/PvpTurn.h"
#include "server/proto/Protocol.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// The profile the other tests start from. Its fractions are whole percents, which the message
// carries without loss, so a round trip can be compared with plain equality.
PvpProfile sampleProfile() {
  PvpProfile profile;
  profile.creature = "enemycat";
  profile.name = "Brave Doggo";
  profile.level = 7;
  profile.look = startingLook();
  profile.look[6].frame = 5;
  profile.stats = {0.05, 45, 0.9, 20, 0.1, 800};
  profile.arena = 4;
  profile.device = "android";
  return profile;
}

// Goes through the text and not just the JSON, as a peer's message would. Empty means that either
// the text gave no object or the chat message was refused. A message of another kind marks the
// test as failed but still returns.
std::optional<PvpProfile> readBack(const json& message) {
  const std::optional<nlohmann::json> object = peerObject(peerText(message));
  const std::optional<PvpChatMessage> chat = object ? PvpChatMessage::read(*object) : std::nullopt;
  if (!chat)
    return std::nullopt;
  EXPECT_EQ(chat->kind, PvpChatMessage::Kind::Profile);
  return chat->profile;
}

TEST(PvpProfile, FractionsTravelInTruncatedWholePercent) {
  struct Case {
    double sent;
    std::int64_t written;
    double read;
  };
  // The fraction is multiplied by 100 and truncated, not rounded. In doubles 0.29 * 100 falls just
  // under 29, so 28 is written and 0.28 read; 0.07 * 100 lands just over 7 and keeps its value.
  const Case cases[] = {{0.07, 7, 0.07}, {0.29, 28, 0.28}, {0.57, 56, 0.56}, {1, 100, 1}, {0, 0, 0}};
  for (const Case& c : cases) {
    PvpProfile profile = sampleProfile();
    profile.stats.crit = profile.stats.defence = profile.stats.evasion = c.sent;
    const json message = profile.message();
    EXPECT_EQ(message["stats"]["evasion"], c.written) << c.sent;
    const std::optional<PvpProfile> read = readBack(message);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->stats.crit, c.read);
    EXPECT_EQ(read->stats.defence, c.read);
    EXPECT_EQ(read->stats.evasion, c.read);
  }
}

TEST(PvpProfile, AProfileReadsBackAsSentWithTheFarLimbsFilteredByTheirPlace) {
  const PvpProfile profile = sampleProfile();
  json message = profile.message();
  EXPECT_EQ(readBack(message), profile);
  // A filter that a peer does or does not write changes nothing.
  message["look"][4]["filter"] = false;
  // Opposite values are written on two parts, and the result must still equal the untouched
  // profile.
  message["look"][0]["filter"] = true;
  EXPECT_EQ(readBack(message), profile);
}

TEST(PvpProfile, TheNameIsTheNicknameOrTheCreaturesNameCutToFifteenCharacters) {
  engine::Random random;
  DogCreature dog(random);
  dog.creatureName = "Extraordinarily Longnamed Mutt";
  struct Case {
    const char* nickname;
    const char* name;
  };
  // "default" stands for no nickname, so the creature's own name is used. The limit counts
  // characters, not bytes: the Greek name has 16 letters and spaces and loses one, while a cut at
  // 15 bytes would leave about seven letters and split the next.
  const Case cases[] = {
      {"default", "Extraordinarily"}, {"Fifteen chars!!", "Fifteen chars!!"}, {"Κατσαρόλα Μεγάλη", "Κατσαρόλα Μεγάλ"}};
  for (const Case& c : cases)
    EXPECT_EQ(PvpProfile::of(dog, c.nickname, 3, false).name, c.name) << c.nickname;
  const PvpProfile profile = PvpProfile::of(dog, "default", 3, true);
  EXPECT_EQ(profile.creature, "enemydog");
  EXPECT_EQ(profile.device, "ios");
  EXPECT_EQ(profile.arena, 3);
}

TEST(PvpProfile, TheStrongestCreaturesProfileFitsTheChat) {
  engine::Random random;
  for (const char* kind : playableKinds) {
    std::unique_ptr<PlayableCreature> creature = makeCreature(kind, random);
    for (Gene& gene : creature->skills)
      gene.enabled = true;
    // Genes and level are set before calculateStats, so that the stats in the message belong to
    // the strongest creature.
    creature->level = 40;
    creature->calculateStats();
    for (LookPart& part : creature->look)
      part.frame = PvpProfile::kLastLookFrame;
    // Fifteen characters outside the basic plane: two UTF-16 units each.
    std::string name;
    // Fifteen is the most the name keeps, so nothing is cut here and the name alone takes 30 of
    // the units that the limit counts.
    for (int k = 0; k < 15; ++k)
      name += "\xF0\x9F\x90\xB6";
    const std::string text = peerText(PvpProfile::of(*creature, name, PvpProfile::kLastArena, false).message());
    EXPECT_LE(room::utf16Length(text), room::kChatLimit) << kind << ": " << text;
  }
}

TEST(PvpProfile, ABrokenProfileIsNotReceived) {
  struct Case {
    const char* what;
    const char* pointer;
    json value;
  };
  // A null value means that the field is removed; any other value replaces it. Removing /look/9
  // takes the tenth part away and leaves nine.
  const Case cases[] = {
      {"an unknown creature", "/creature", "enemybat"},
      {"a creature that is not a text", "/creature", 3},
      {"nine look parts", "/look/9", nullptr},
      {"a part out of order", "/look/0/name", "arm1"},
      {"a frame past the last", "/look/3/frame", 12},
      {"a negative frame", "/look/3/frame", -1},
      {"a fractional frame", "/look/3/frame", 1.5},
      {"an arena roll of 9", "/arena", 9},
      {"a negative arena roll", "/arena", -1},
      {"level 0", "/level", 0},
      {"a level past the game's", "/level", 101},
      {"a level as text", "/level", "7"},
      {"a stat as text", "/stats/life", "800"},
      {"no stats", "/stats", nullptr},
      {"a name that is not a text", "/name", json::array()},
  };
  for (const Case& c : cases) {
    json message = sampleProfile().message();
    const json::json_pointer pointer(c.pointer);
    // For a pointer of one step, such as /level, the parent is the whole message.
    json& parent = message[pointer.parent_pointer()];
    if (c.value.is_null() && parent.is_array()) {
      // An array erases by index and an object by key, so the last step of the pointer has to
      // become a number here.
      parent.erase(std::stoul(pointer.back()));
    } else if (c.value.is_null()) {
      parent.erase(pointer.back());
    } else {
      message[pointer] = c.value;
    }
    EXPECT_FALSE(readBack(message)) << c.what;
  }
  json tooManyParts = sampleProfile().message();
  // One part beyond the full look is refused just as one too few is.
  tooManyParts["look"].push_back({{"name", "extra"}, {"frame", 0}});
  EXPECT_FALSE(readBack(tooManyParts));
  // Given straight to read, with a life far beyond any integer and most fields absent. It must
  // come back empty; an exception would fail the test too.
  EXPECT_FALSE(PvpChatMessage::read(json::parse(R"({"id":"pvp","stats":{"life":1e300}})")));
}

TEST(PvpProfile, StatsAreClampedTheNameCutAndAnUnknownDeviceShownAsAndroid) {
  json message = sampleProfile().message();
  // Out-of-range numbers are pulled to the nearest limit instead of refusing the profile. Crit,
  // defence and evasion are percents, so a defence of 250 would be 2.5 and becomes 1. Life stops
  // at 1, not 0.
  message["stats"] = {{"crit", -5}, {"attack", 1e12}, {"defence", 250}, {"heal", -3}, {"evasion", 100}, {"life", 0}};
  message["name"] = std::string(300, 'x');
  message["device"] = "toaster";
  const std::optional<PvpProfile> read = readBack(message);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->stats.crit, 0);
  EXPECT_EQ(read->stats.attack, 1e6);
  EXPECT_EQ(read->stats.defence, 1);
  EXPECT_EQ(read->stats.heal, 0);
  EXPECT_EQ(read->stats.life, 1);
  EXPECT_EQ(read->name, std::string(15, 'x'));
  EXPECT_EQ(read->device, "android");
}

TEST(PvpChatMessage, KindsAndLives) {
  struct Case {
    const char* text;
    std::optional<PvpChatMessage::Kind> kind;
    std::int32_t life;
  };
  // A life that is a number is clamped to 0 and the largest 32-bit integer, but a sync with a
  // missing or textual life is refused. Loaded carries no life and reads as 0.
  const Case cases[] = {
      {R"({"id":"loaded"})", PvpChatMessage::Kind::Loaded, 0},
      {R"({"id":"sync","life":734})", PvpChatMessage::Kind::Sync, 734},
      {R"({"id":"sync2","life":512})", PvpChatMessage::Kind::Sync2, 512},
      {R"({"id":"sync","life":-40})", PvpChatMessage::Kind::Sync, 0},
      {R"({"id":"sync","life":1e30})", PvpChatMessage::Kind::Sync, 2147483647},
      {R"({"id":"sync","life":"734"})", std::nullopt, 0},
      {R"({"id":"sync"})", std::nullopt, 0},
      {R"({"id":"hello"})", std::nullopt, 0},
      {R"({"life":3})", std::nullopt, 0},
      {R"([{"id":"loaded"}])", std::nullopt, 0},
      {R"({"id":"loaded")", std::nullopt, 0},
      {"", std::nullopt, 0},
  };
  for (const Case& c : cases) {
    const std::optional<nlohmann::json> object = peerObject(c.text);
    const std::optional<PvpChatMessage> read = object ? PvpChatMessage::read(*object) : std::nullopt;
    // Stops the test on a mismatch, so below this line both optionals are either filled or empty.
    ASSERT_EQ(read.has_value(), c.kind.has_value()) << c.text;
    if (read) {
      EXPECT_EQ(read->kind, *c.kind) << c.text;
      EXPECT_EQ(read->life, c.life) << c.text;
    }
  }
  EXPECT_EQ(peerText(PvpChatMessage::sync2(12)), R"({"id":"sync2","life":12})");
  EXPECT_EQ(peerText(PvpChatMessage::loaded()), R"({"id":"loaded"})");
}

// A row of the table as a creature holds it, with its drawn powers at the top of their ranges and long draws.
ActionType played(const ActionTableRow& row) {
  // The row's own powers start at firstPower, so the slots before it stay 0. With firstPower 2 and
  // one range, the list has three entries and only the last is filled.
  std::vector<double> powers(row.firstPower + row.ranges.size());
  for (std::size_t k = 0; k < row.ranges.size(); ++k)
    powers[row.firstPower + k] = row.ranges[k].high;
  ActionType action = row.drawn(powers);
  // Six draws is the longest list a move may carry, and 17 digits make each one long in the text,
  // which strains the move limit.
  const std::vector<double> draws(6, 0.12345678901234568);
  action.randoms = ActionRandoms{draws, draws, draws};
  return action;
}

// Throws the id when no row has it, so a renamed row shows up by name in the test's failure.
const ActionTableRow& rowOf(const char* id) {
  for (const ActionTableRow& row : actionTable())
    if (row.record.id == id)
      return row;
  throw std::runtime_error(id);
}

TEST(PvpTurn, EveryActionOfTheTableTravelsWholeWithinTheMoveLimit) {
  for (const ActionTableRow& row : actionTable()) {
    const ActionType action = played(row);
    const std::string text = peerText(PvpTurn::played(action).message());
    EXPECT_LE(room::utf16Length(text), room::kMoveLimit) << row.record.id;
    const std::optional<PvpTurn> read = PvpTurn::read(text);
    ASSERT_TRUE(read && read->kind == PvpTurn::Kind::Action) << text;
    // Equality covers the draws as well, so the text must keep every digit of a double.
    EXPECT_EQ(read->action, action) << row.record.id;
  }
}

TEST(PvpTurn, FlagsAreReadWinTimeUpStunInThatOrder) {
  struct Case {
    const char* text;
    PvpTurn::Kind kind;
  };
  // Precedence does not follow the order in the text: win is written last in the final row and
  // still decides, and timeUp beats a stun written before it.
  const Case cases[] = {
      {R"({"win":true})", PvpTurn::Kind::Win},
      {R"({"stun":true})", PvpTurn::Kind::Stun},
      {R"({"timeUp":true})", PvpTurn::Kind::TimeUp},
      {R"({"stun":true,"timeUp":true})", PvpTurn::Kind::TimeUp},
      {R"({"timeUp":true,"win":true})", PvpTurn::Kind::Win},
  };
  for (const Case& c : cases) {
    const std::optional<PvpTurn> read = PvpTurn::read(c.text);
    ASSERT_TRUE(read) << c.text;
    EXPECT_EQ(read->kind, c.kind) << c.text;
  }
  EXPECT_FALSE(PvpTurn::read(R"({"win":false})")) << "a false flag is no flag, and no action either";
  EXPECT_EQ(peerText(PvpTurn::win().message()), R"({"win":true})");
  EXPECT_EQ(peerText(PvpTurn::stun().message()), R"({"stun":true})");
  EXPECT_EQ(peerText(PvpTurn::timeUp().message()), R"({"timeUp":true})");
}

TEST(PvpTurn, AMoveThatIsNotARowOfTheTableIsRefused) {
  // lvl2_leg_hitx2poison: two hits and a poison drawn from 10 to 14.
  const json honest = PvpTurn::played(played(rowOf("lvl2_leg_hitx2poison"))).message();
  // The unchanged move must be accepted first, or the refusals below would prove nothing.
  ASSERT_TRUE(PvpTurn::read(peerText(honest)));
  struct Case {
    const char* what;
    const char* pointer;
    json value;
  };
  // The poison was drawn at 14, the top of its range, so 15 and 9 lie just outside it, while 12.5
  // lies inside but is not whole. Draws run from 0 up to but not including 1. Index 6 appends a
  // seventh draw to the six.
  const Case cases[] = {
      {"an unknown id", "/id", "lvl9_everything"},
      {"more damage", "/damage", 3.5},
      {"more hits", "/hitNumber", 100},
      {"a fractional hit count", "/hitNumber", 1.5},
      {"a poison past its range", "/buffs/0/power", 15},
      {"a poison below its range", "/buffs/0/power", 9},
      {"a fractional poison", "/buffs/0/power", 12.5},
      {"a longer poison", "/buffs/0/time", 9},
      {"a stun added", "/effects/0", json{{"type", "stun"}, {"power", 0}, {"animation_effects", json::array()}}},
      {"another animation", "/animation", "teeth"},
      {"an effect movie the libraries lack", "/animation_effects/0/eff", "nope"},
      {"seven draws", "/randoms/crit/6", 0.5},
      {"a draw of 1", "/randoms/crit/0", 1.0},
      {"a negative draw", "/randoms/evasion/1", -0.1},
      {"a draw as text", "/randoms/other/2", "0.5"},
      {"draws as an object", "/randoms", json::object()},
      {"no draws", "/randoms", nullptr},
      {"buffs as an object", "/buffs", json::object()},
      {"a hit count as text", "/hitNumber", "2"},
  };
  for (const Case& c : cases) {
    json move = honest;
    const json::json_pointer pointer(c.pointer);
    // Erases from the move itself, so a null case works only with a pointer of one step, like
    // /randoms.
    if (c.value.is_null())
      move.erase(pointer.back());
    else
      move[pointer] = c.value;
    EXPECT_FALSE(PvpTurn::read(peerText(move))) << c.what;
  }
  json fewDraws = honest;
  // Spare draws are accepted, as the honest move has six for its two hits, but there may not be
  // fewer than the hits.
  fewDraws["randoms"]["crit"] = {0.5};
  EXPECT_FALSE(PvpTurn::read(peerText(fewDraws))) << "one draw for two hits";
  json noHitCount = honest;
  noHitCount.erase("hitNumber");
  EXPECT_FALSE(PvpTurn::read(peerText(noHitCount)));
  // Broken JSON, JSON that is no object and an id of the wrong type all give an empty result, not
  // an exception.
  for (const char* text : {"", "{", "[]", "null", "\"move\"", R"({"id":3})"})
    EXPECT_FALSE(PvpTurn::read(text)) << text;
}

} // namespace
