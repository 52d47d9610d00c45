/*
 * Writes a PvP move as JSON and reads a peer's move back under strict checks. message() sends
 * either a single flag or the full action with its draws. read() parses the text, looks for a flag
 * first, then lets readAction() check the shape of each field through a Reader, and finally lets
 * matchesTable() compare the result with our own action table. A failure at any stage gives an
 * empty optional, so no partly read move gets out.
 */
#include "online/PvpTurn.h"

#include "model/creatures/ActionTable.h"
#include "online/PvpChatMessage.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr std::size_t kMostDraws = 6;

// Strict readers of the move's fields: a missing or mistyped field fails the whole move.
struct Reader {
  // Once false it stays false. The readers below then return placeholders instead of stopping, so
  // a caller may read several fields in a row but must test this before using the values.
  bool ok = true;

  // The pointer leads into the given object and is valid only as long as that object is.
  const nlohmann::json* field(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) {
      ok = false;
      return nullptr;
    }
    return &*it;
  }

  std::string text(const nlohmann::json& object, const char* key) {
    const nlohmann::json* value = field(object, key);
    if (!value || !value->is_string()) {
      ok = false;
      return {};
    }
    return value->get<std::string>();
  }

  double number(const nlohmann::json& value) {
    // The type test comes first because get<double>() throws on a value that is not a number.
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
      ok = false;
      return 0;
    }
    return value.get<double>();
  }

  double number(const nlohmann::json& object, const char* key) {
    const nlohmann::json* value = field(object, key);
    return value ? number(*value) : 0;
  }

  // Bounded so that the cast is defined; the table then decides whether the count is right.
  std::optional<int> whole(const nlohmann::json& value) {
    const double n = number(value);
    // 3.0 gives 3; 2.5 and 1001 fail. An earlier failure also ends up here, which changes nothing,
    // as the move is already lost.
    if (!ok || n != std::floor(n) || std::abs(n) > 1000) {
      ok = false;
      return std::nullopt;
    }
    return static_cast<int>(n);
  }

  // The element type follows from what readItem returns. Items are checked to be objects before
  // the callback sees them, and the first one that is not ends the list.
  template <typename Fn> auto list(const nlohmann::json& object, const char* key, Fn readItem) {
    std::vector<decltype(readItem(object))> items;
    const nlohmann::json* value = field(object, key);
    if (!value || !value->is_array()) {
      ok = false;
      return items;
    }
    for (const nlohmann::json& item : *value) {
      if (!item.is_object()) {
        ok = false;
        return items;
      }
      items.push_back(readItem(item));
    }
    return items;
  }

  std::vector<AnimationEffect> effects(const nlohmann::json& object) {
    return list(object, "animation_effects", [this](const nlohmann::json& item) {
      return AnimationEffect{text(item, "eff"), text(item, "target")};
    });
  }

  std::vector<double> draws(const nlohmann::json& randoms, const char* key) {
    std::vector<double> values;
    const nlohmann::json* list = field(randoms, key);
    if (!list || !list->is_array() || list->size() > kMostDraws) {
      ok = false;
      return values;
    }
    for (const nlohmann::json& value : *list) {
      const double draw = number(value);
      // 0 is a valid draw and 1 is not.
      if (!ok || draw < 0 || draw >= 1) {
        ok = false;
        return values;
      }
      values.push_back(draw);
    }
    return values;
  }
};

nlohmann::json effectsJson(const std::vector<AnimationEffect>& effects) {
  // An explicit array makes an empty list travel as [] and not as null, which Reader::list() would
  // refuse.
  nlohmann::json list = nlohmann::json::array();
  for (const AnimationEffect& effect : effects)
    list.push_back({{"eff", effect.eff}, {"target", effect.target}});
  return list;
}

std::optional<ActionType> readAction(const nlohmann::json& move) {
  Reader read;
  ActionType action;
  action.id = read.text(move, "id");
  action.type = read.text(move, "type");
  action.animation = read.text(move, "animation");
  action.animation_effects = read.effects(move);
  // message() leaves this key and hitNumber out when they are unset, so absence is fine but a
  // wrong type is not. The contains() test is required: operator[] on a const object must not be
  // given a missing key.
  if (move.contains("particle_effects")) {
    const nlohmann::json& bursts = move["particle_effects"];
    if (!bursts.is_array())
      return std::nullopt;
    for (const nlohmann::json& burst : bursts) {
      if (!burst.is_string())
        return std::nullopt;
      action.particle_effects.push_back(burst.get<std::string>());
    }
  }
  action.damage = read.number(move, "damage");
  if (move.contains("hitNumber"))
    action.hitNumber = read.whole(move["hitNumber"]);
  action.effects = read.list(move, "effects", [&read](const nlohmann::json& item) {
    return ActionEffect{read.text(item, "type"), read.number(item, "power"), read.effects(item)};
  });
  action.buffs = read.list(move, "buffs", [&read](const nlohmann::json& item) {
    // A missing time has already cleared read.ok, so the 0 used in its place never leaves this
    // function.
    const nlohmann::json* time = read.field(item, "time");
    return ActionBuff{read.text(item, "bufftype"), read.text(item, "type"), read.number(item, "power"),
                      time ? read.whole(*time).value_or(0) : 0, read.effects(item)};
  });
  const nlohmann::json* randoms = read.field(move, "randoms");
  // The pointer is null only when read.ok is false, so testing ok first guards the dereference.
  if (!read.ok || !randoms->is_object())
    return std::nullopt;
  action.randoms =
      ActionRandoms{read.draws(*randoms, "crit"), read.draws(*randoms, "evasion"), read.draws(*randoms, "other")};
  // Tested a second time because the three draw lists were read after the first test.
  if (!read.ok)
    return std::nullopt;
  return action;
}

// The move is the table's row of its id, but for the powers that row draws per creature, which lie in range.
bool matchesTable(const ActionType& action) {
  const std::vector<ActionTableRow>& table = actionTable();
  const auto row =
      std::find_if(table.begin(), table.end(), [&action](const ActionTableRow& r) { return r.record.id == action.id; });
  if (row == table.end())
    return false;
  ActionType expected = row->record;
  for (const ActionTableRow::PowerRange& range : row->ranges) {
    // The index comes from the table but the buffs from the peer, who may have sent fewer.
    if (range.buff >= action.buffs.size())
      return false;
    const double power = action.buffs[range.buff].power;
    // For a range of 10 to 20, 12 passes while 12.5 and 21 fail. An accepted power is copied into
    // the expected row, so the full comparison below does not trip over it.
    if (power != std::floor(power) || power < range.low || power > range.high)
      return false;
    expected.buffs[range.buff].power = power;
  }
  // Draws differ with every move, so they are taken over before the comparison and judged on their
  // count alone.
  expected.randoms = action.randoms;
  if (expected != action)
    return false;
  const std::size_t hits = static_cast<std::size_t>(action.hitNumber.value_or(1));
  // Relies on randoms being set, which readAction() does for each action it returns. A three-hit
  // move needs at least three draws in each list; a move without hitNumber needs one.
  const ActionRandoms& draws = *action.randoms;
  return draws.crit.size() >= hits && draws.evasion.size() >= hits && draws.other.size() >= hits;
}

bool flag(const nlohmann::json& move, const char* key) {
  const auto it = move.find(key);
  // Only a JSON true counts. A 1 or "true" is no flag, and the object is then read as an action.
  return it != move.end() && *it == true;
}

} // namespace

PvpTurn PvpTurn::played(ActionType action) {
  return {Kind::Action, std::move(action)};
}

PvpTurn PvpTurn::win() {
  return {Kind::Win, {}};
}

PvpTurn PvpTurn::stun() {
  return {Kind::Stun, {}};
}

PvpTurn PvpTurn::timeUp() {
  return {Kind::TimeUp, {}};
}

nlohmann::json PvpTurn::message() const {
  switch (kind) {
  case Kind::Win:
    return {{"win", true}};
  case Kind::Stun:
    return {{"stun", true}};
  case Kind::TimeUp:
    return {{"timeUp", true}};
  case Kind::Action:
    break;
  }
  nlohmann::json move = {{"id", action.id},
                         {"type", action.type},
                         {"animation", action.animation},
                         {"animation_effects", effectsJson(action.animation_effects)},
                         {"damage", action.damage}};
  if (!action.particle_effects.empty())
    move["particle_effects"] = action.particle_effects;
  if (action.hitNumber)
    move["hitNumber"] = *action.hitNumber;
  nlohmann::json effects = nlohmann::json::array();
  for (const ActionEffect& effect : action.effects)
    effects.push_back(
        {{"type", effect.type}, {"power", effect.power}, {"animation_effects", effectsJson(effect.animation_effects)}});
  move["effects"] = std::move(effects);
  nlohmann::json buffs = nlohmann::json::array();
  for (const ActionBuff& buff : action.buffs)
    buffs.push_back({{"bufftype", buff.bufftype},
                     {"type", buff.type},
                     {"power", buff.power},
                     {"time", buff.time},
                     {"animation_effects", effectsJson(buff.animation_effects)}});
  move["buffs"] = std::move(buffs);
  // Without draws the three keys are still written, with empty lists, because the reader requires
  // them.
  const ActionRandoms draws = action.randoms.value_or(ActionRandoms{});
  move["randoms"] = {{"crit", draws.crit}, {"evasion", draws.evasion}, {"other", draws.other}};
  return move;
}

std::optional<PvpTurn> PvpTurn::read(std::string_view text) {
  const std::optional<nlohmann::json> move = peerObject(text);
  if (!move)
    return std::nullopt;
  // The first flag found decides: an object with both win and stun set is read as a win.
  if (flag(*move, "win"))
    return win();
  if (flag(*move, "timeUp"))
    return timeUp();
  if (flag(*move, "stun"))
    return stun();
  std::optional<ActionType> action = readAction(*move);
  if (!action || !matchesTable(*action))
    return std::nullopt;
  return played(std::move(*action));
}
