/*
 * Converts the player's creature into the JSON profile sent over the chat, and a peer's JSON back
 * into a profile the battle can use. The outgoing path is of() and then message(). The incoming
 * path is read(), which goes through small typed readers that give nothing for a missing or
 * mistyped field and builds a result only when the required fields all came through. Stats outside
 * their range are pulled into it instead of failing the profile. Three stats are fractions in
 * memory and percents in the message, so both directions must scale by the same 100.
 */
#include "online/PvpProfile.h"

#include "model/Utf8.h"
#include "model/creatures/PlayableCreature.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// of() forms the kind as "enemy" plus the creature's id, so an animal absent from this list could
// be sent, but read() would refuse its profile.
constexpr std::array<const char*, 4> kCreatures{"enemydog", "enemycat", "enemyrat", "enemyturtle"};
constexpr std::array<const char*, 3> kDevices{"ios", "android", "web"};
// A received attack, heal or life beyond this cannot come from a creature of the game.
constexpr double kMostStat = 1e6;

// Truncates instead of rounding: 0.125 is 12.5 percent, goes out as 12 and is read back as 0.12.
std::int64_t wholePercent(double fraction) {
  return static_cast<std::int64_t>(std::trunc(fraction * 100));
}

// Text that spells a number is refused. NaN has to stop here, because std::clamp in readStats()
// would pass it on unchanged.
std::optional<double> finiteNumber(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number())
    return std::nullopt;
  const double value = it->get<double>();
  if (!std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<std::int64_t> wholeNumber(const nlohmann::json& object, const char* key, std::int64_t low,
                                        std::int64_t high) {
  const std::optional<double> value = finiteNumber(object, key);
  // A float with no fraction counts as whole: 5.0 gives 5, while 5.5 gives nothing. The range is
  // tested on the double before the cast, since casting a value the integer cannot hold is
  // undefined.
  if (!value || *value != std::floor(*value) || *value < static_cast<double>(low) || *value > static_cast<double>(high))
    return std::nullopt;
  return static_cast<std::int64_t>(*value);
}

std::optional<std::string> text(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string())
    return std::nullopt;
  return it->get<std::string>();
}

std::optional<std::vector<LookPart>> readLook(const nlohmann::json& message) {
  const auto it = message.find("look");
  const std::vector<LookPart> order = startingLook();
  if (it == message.end() || !it->is_array() || it->size() != order.size())
    return std::nullopt;
  // Starting from a copy of our own parts keeps the local value of whatever the message leaves
  // out, such as the filter; only the frame comes from the peer.
  std::vector<LookPart> look = order;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const nlohmann::json& part = (*it)[k];
    // A part without a name yields an empty optional, which never equals the expected name, so it
    // fails here too.
    if (!part.is_object() || text(part, "name") != order[k].name)
      return std::nullopt;
    const std::optional<std::int64_t> frame = wholeNumber(part, "frame", 0, PvpProfile::kLastLookFrame);
    if (!frame)
      return std::nullopt;
    look[k].frame = static_cast<int>(*frame);
  }
  return look;
}

std::optional<CreatureStats> readStats(const nlohmann::json& message) {
  const auto it = message.find("stats");
  if (it == message.end() || !it->is_object())
    return std::nullopt;
  const auto crit = finiteNumber(*it, "crit");
  const auto attack = finiteNumber(*it, "attack");
  const auto defence = finiteNumber(*it, "defence");
  const auto heal = finiteNumber(*it, "heal");
  const auto evasion = finiteNumber(*it, "evasion");
  const auto life = finiteNumber(*it, "life");
  if (!crit || !attack || !defence || !heal || !evasion || !life)
    return std::nullopt;
  // Clamps before dividing, so 150 becomes 1.0 and -5 becomes 0.
  const auto percent = [](double value) { return std::clamp(value, 0.0, 100.0) / 100; };
  // The values are positional and must keep the order of(), too, fills in. Life has a floor of 1
  // applied before truncation: 0.4 becomes 1, and so does 1.9.
  return CreatureStats{percent(*crit),    std::clamp(*attack, 0.0, kMostStat),
                       percent(*defence), std::clamp(*heal, 0.0, kMostStat),
                       percent(*evasion), std::trunc(std::clamp(*life, 1.0, kMostStat))};
}

} // namespace

PvpProfile PvpProfile::of(const PlayableCreature& creature, const std::string& nickname, int arena, bool ios) {
  // The const reference also works if the getter returns a temporary, whose lifetime it then
  // extends to the end of the function.
  const std::string& name = nickname == "default" ? creature.getCreatureName() : nickname;
  return {"enemy" + creature.creatureId,
          utf8::firstCharacters(name, kNameLength),
          creature.level,
          creature.look,
          {creature.crit, creature.attack, creature.defence, creature.heal, creature.evasion,
           static_cast<double>(creature.life)},
          arena,
          ios ? "ios" : "android"};
}

nlohmann::json PvpProfile::message() const {
  // The far limbs' filter is not written: the receiver knows them by their place, and the strongest creature's
  // profile with a name of fifteen characters outside the basic plane would not fit the chat with it.
  nlohmann::json parts = nlohmann::json::array();
  for (const LookPart& part : look)
    parts.push_back({{"name", part.name}, {"frame", part.frame}});
  // Whole stats are written as integers: "45" rather than "45.0".
  const auto whole = [](double value) { return static_cast<std::int64_t>(std::trunc(value)); };
  return {{"id", "pvp"},
          {"creature", creature},
          {"name", name},
          {"level", level},
          {"look", std::move(parts)},
          {"stats",
           {{"crit", wholePercent(stats.crit)},
            {"attack", whole(stats.attack)},
            {"defence", wholePercent(stats.defence)},
            {"heal", whole(stats.heal)},
            {"evasion", wholePercent(stats.evasion)},
            {"life", whole(stats.life)}}},
          {"arena", arena},
          {"device", device}};
}

std::optional<PvpProfile> PvpProfile::read(const nlohmann::json& message) {
  if (!message.is_object() || text(message, "id") != "pvp")
    return std::nullopt;
  const std::optional<std::string> creature = text(message, "creature");
  const std::optional<std::string> name = text(message, "name");
  const std::optional<std::int64_t> level = wholeNumber(message, "level", 1, kMaxLevel);
  const std::optional<std::int64_t> arena = wholeNumber(message, "arena", 0, kLastArena);
  std::optional<std::vector<LookPart>> look = readLook(message);
  const std::optional<CreatureStats> stats = readStats(message);
  if (!creature || std::find(kCreatures.begin(), kCreatures.end(), *creature) == kCreatures.end() || !name || !level ||
      !arena || !look || !stats)
    return std::nullopt;
  std::string device = text(message, "device").value_or("");
  if (std::find(kDevices.begin(), kDevices.end(), device) == kDevices.end())
    device = "android";
  return PvpProfile{*creature,
                    utf8::firstCharacters(*name, kNameLength),
                    static_cast<std::int32_t>(*level),
                    std::move(*look),
                    *stats,
                    static_cast<int>(*arena),
                    std::move(device)};
}
