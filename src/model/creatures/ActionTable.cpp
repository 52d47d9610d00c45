/*
 * Turns a compact table of text rows into the ActionType records that describe each action.
 * actionTable parses the rows once through parseActionRow and keeps the result for the rest of the
 * run; the helpers split lists, read numbers and throw std::logic_error on text they cannot read.
 * A buff power written as a range stays open at parsing: PowerRange::draw picks a value, and
 * ActionTableRow::drawn returns a copy of the record with such values filled in. firstPower links
 * the two by giving a row its place in one list of powers for the whole table.
 */
#include "model/creatures/ActionTable.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// clang-format off
const ActionRow actionRows[] = {
    // Basic actions: the actions of the basic and advanced skills.
    {"basic_head", "attack", "teeth", 0.25, 2, "", "", "teeth_03 T", ""},
    {"basic_arm", "attack", "hand", 0.5, 0, "", "", "hand_01 T", ""},
    {"basic_leg", "attack", "leg", 0.5, 0, "", "", "leg_02 T", "hit_smoke"},
    {"basic_heal", "heal", "defense", 0, 0, "heal 0.8", "", "", "magic_burst"},
    {"basic_healbuff", "special", "defense", 0, 0, "", "buff heal 0.6 (3)", "buff_heal_09 A", "magic_burst"},
    {"basic_defbuff", "special", "defense", 0, 0, "", "buff def 0.3 (3)", "defense_05 A", ""},
    {"basic_attbuff", "special", "defense", 0, 0, "", "buff attack 0.5 (3)", "buff_attack_10 A", ""},
    {"basic_armstun", "attack", "hand", 0.5, 0, "stun", "", "30_hand_big T", ""},
    {"basic_teethheal", "attack", "teeth", 0.5, 0, "heal 0.5", "", "bloody_08 T, heal_04 A", "hit_inside"},
    // Gene attacks.
    {"lvl1_head_strong", "attack", "teeth", 0.7, 0, "", "", "29_teeth_big T", ""},
    {"lvl1_arm_strong", "attack", "hand", 0.7, 0, "", "", "30_hand_big T", ""},
    {"lvl2_head_hitpoison", "attack", "teeth", 0.8, 0, "", "debuff damage 20 (2)", "29_teeth_big T", ""},
    {"lvl2_leg_hitx2", "attack", "leg", 0.45, 2, "", "", "28_leg_x2 T", "hit_smoke"},
    {"lvl2_leg_hitx2poison", "attack", "leg", 0.35, 2, "", "debuff damage 10..14 (2)", "28_leg_x2 T", "hit_smoke"},
    {"lvl2_head_hitheal", "attack", "teeth", 0.8, 0, "heal 0.8", "", "29_teeth_big T", ""},
    {"lvl3_head_hitx2", "attack", "teeth", 0.6, 2, "", "", "26_teeth_x2 T", ""},
    {"lvl3_arm_hitpoison", "attack", "hand", 0.75, 0, "", "debuff damage 30 (2)", "30_hand_big T", ""},
    {"lvl3_leg_hitbuffatt", "attack", "leg", 0.75, 0, "", "buff attack 0.6 (2)", "31_leg_big T", "hit_smoke"},
    {"lvl3_arm_hitstun", "attack", "hand", 1, 0, "stun", "", "30_hand_big T", ""},
    {"lvl3_leg_hitstun", "attack", "leg", 1, 0, "stun", "", "31_leg_big T", "hit_smoke"},
    {"lvl4_head_hitx4", "attack", "teeth", 0.4, 4, "", "", "26_teeth_x2 T", ""},
    {"lvl4_arm_hitheal", "attack", "hand", 1.2, 0, "heal 1.2", "", "bloody_08 T", ""},
    {"lvl4_arm_hitx2poison", "attack", "hand", 0.6, 2, "", "debuff damage 25..30 (3)", "27_hand_x2 T", ""},
    {"lvl4_head_hitcritbuff", "attack", "teeth", 1, 0, "", "buff crit 0.3 (2)", "29_teeth_big T", ""},
    {"lvl4_head_hitstun", "attack", "teeth", 1.2, 0, "stun", "", "26_teeth_x2 T", ""},
    {"lvl4_arm_hitx2heal", "attack", "hand", 0.6, 2, "heal 1.2", "", "27_hand_x2 T", ""},
    // Ultimate attacks of the level-5 head, arm and leg genes.
    {"ult_dog_head", "attack", "teeth", 1.65, 0, "", "buff crit 0.66 (2)", "32_laser T", ""},
    {"ult_dog_arm", "attack", "hand", 0.75, 3, "", "debuff damage 25..32 (2)", "33_crab_hand T", ""},
    {"ult_dog_leg", "attack", "leg", 1.75, 2, "stun", "", "34_dino_leg T", "hit_smoke"},
    {"ult_cat_head", "attack", "teeth", 1.65, 0, "", "buff crit 0.66 (2)", "35_grifon T", ""},
    {"ult_cat_arm", "attack", "hand", 1.1, 3, "", "", "33_crab_hand T", ""},
    {"ult_cat_leg", "attack", "leg", 0.85, 4, "", "", "34_dino_leg T", "hit_smoke"},
    {"ult_rat_head", "attack", "teeth", 2, 0, "heal 1.8", "", "37_brain_big T", ""},
    {"ult_rat_arm", "attack", "hand", 1.2, 3, "", "", "36_saw_hand T", ""},
    {"ult_rat_leg", "attack", "leg", 1.5, 0, "stun", "", "34_dino_leg T", "hit_smoke"},
    {"ult_turtle_head", "attack", "teeth", 1.65, 0, "", "buff crit 0.66 (2)", "32_laser T", ""},
    {"ult_turtle_arm", "attack", "hand", 1.1, 3, "", "", "33_crab_hand T", ""},
    {"ult_turtle_leg", "attack", "leg", 0.85, 4, "", "", "34_dino_leg T", "hit_smoke"},
    // Gene defences and supports.
    {"lvl1_buffspike", "special", "defense", 0, 0, "", "buff spike 0.75 (3)", "13_reflect A", ""},
    {"lvl1_buffdef", "special", "defense", 0, 0, "", "buff def 0.4 (3)", "defense_05 A", ""},
    {"lvl2_buffdefstun", "special", "defense", 0, 0, "stun", "buff def 0.5 (2)", "defense_05 A", ""},
    {"lvl2_buffevasion", "special", "defense", 0, 0, "", "buff evasion 0.2 (2)", "16_dodge A", ""},
    {"lvl3_buffspike", "special", "defense", 0, 0, "", "buff spike 1.3 (3)", "13_reflect A", ""},
    {"lvl3_healstun", "heal", "defense", 0, 0, "heal 1.5; stun", "", "", ""},
    {"lvl3_buffevasionstun", "special", "defense", 0, 0, "stun", "buff evasion 0.3 (3)", "16_dodge A", ""},
    {"lvl3_buffdefstun", "special", "defense", 0, 0, "stun", "buff def 0.6 (2)", "defense_05 A", ""},
    {"lvl4_buffdefstun", "special", "defense", 0, 0, "stun", "buff def 0.55 (4)", "defense_05 A", ""},
    {"lvl4_buffdefbuffheal", "special", "defense", 0, 0, "", "buff def 0.7 (2); buff heal 1 (3) [tick: 15_heal_cool H]", "defense_05 A, buff_heal_09 A", ""},
    {"lvl4_healstun", "heal", "defense", 0, 0, "heal 1.5; stun", "", "", "magic_burst"},
    {"lvl4_buffspikeheal", "special", "defense", 0, 0, "heal 1.2", "buff spike 1.35 (3)", "13_reflect A", ""},
    {"buffbers", "special", "defense", 0, 0, "stun", "buff bers 0 (3)", "21_buff_berserk A", ""},
    {"buffultshield", "special", "defense", 0, 0, "", "buff def 0.95 (3) [tick: 22_defense_cool H]", "22_defense_cool A", ""},
    {"buffultspikepoison", "special", "defense", 0, 0, "", "buff spike 1.75 (2) [tick: 14_reflect_cool H]; debuff damage 100 (2)", "14_reflect_cool A", ""},
    {"lvl1_heal", "heal", "defense", 0, 0, "heal 1", "", "", "magic_burst"},
    {"lvl1_poison", "special", "defense", 0, 0, "", "debuff damage 20 (2)", "debuff_asid_11 T", ""},
    {"lvl2_buffheal", "special", "defense", 0, 0, "", "buff heal 0.8 (3)", "buff_heal_09 A", "magic_burst"},
    {"lvl2_buffdef", "special", "defense", 0, 0, "", "buff def 0.45 (3)", "defense_05 A", ""},
    {"lvl2_buffatt", "special", "defense", 0, 0, "", "buff attack 0.6 (3)", "buff_attack_10 A", ""},
    {"lvl3_poison", "special", "defense", 0, 0, "", "debuff damage 37 (3)", "debuff_asid_11 T", ""},
    {"lvl3_heal", "special", "defense", 0, 0, "heal 1.5", "", "", "magic_burst"},
    {"lvl3_buffheal", "special", "defense", 0, 0, "", "buff heal 1 (3)", "buff_heal_09 A", ""},
    {"lvl3_buffcrit", "special", "defense", 0, 0, "", "buff crit 0.33 (3)", "17_critical A", ""},
    {"lvl3_buffhealstun", "special", "defense", 0, 0, "stun", "buff heal 1 (3)", "buff_heal_09 A", ""},
    {"lvl4_poison", "special", "defense", 0, 0, "", "debuff damage 55 (3)", "debuff_asid_11 T", ""},
    {"lvl4_buffatt", "special", "defense", 0, 0, "", "buff attack 0.85 (3)", "buff_attack_10 A", ""},
    {"lvl4_buffcritpoison", "special", "defense", 0, 0, "", "buff crit 0.3 (2); debuff damage 40 (3)", "17_critical A, debuff_asid_11 T", ""},
    {"lvl4_buffcritheal", "special", "defense", 0, 0, "heal 1.2", "buff crit 0.3 (2)", "17_critical A", "magic_burst"},
    {"lvl4_buffhealpoison", "special", "defense", 0, 0, "", "buff heal 1.2 (3); debuff damage 43 (3)", "buff_heal_09 A", ""},
    {"buffultattskorpion", "special", "defense", 0, 0, "", "buff attack 1.75 (3) [tick: 18_buff_scorp H]", "18_buff_scorp A", ""},
    {"ultpoisonsnakes", "special", "defense", 0, 0, "", "debuff damage 130 (3) [tick: 19_debuff_snake H]", "19_debuff_snake T", ""},
    {"buffulthealbats", "special", "defense", 0, 0, "", "buff heal 2 (3) [tick: 20_buff_heal_bat O, heal_04 H]", "20_buff_heal_bat T", ""},
    {"buffultattstunfire", "special", "defense", 0, 0, "", "buff attack 1.65 (2) [tick: 23_buff_attack_fire H]", "23_buff_attack_fire A", ""},
    {"buffultheallight", "special", "defense", 0, 0, "", "buff heal 2 (3) [tick: 25_buff_heal_light H]", "25_buff_heal_light A", ""},
    {"ultpoisonhealjelly", "special", "defense", 0, 0, "heal 1.5", "debuff damage 110 (2) [tick: 24_debuff_asid_fish H]", "24_debuff_asid_fish A", ""},
    // Special-gene actions.
    {"special_heal_30", "heal", "defense", 0, 0, "healpercentage 0.3", "", "", "magic_burst, hit_inside"},
    {"special_heal_50", "heal", "defense", 0, 0, "healpercentage 0.5", "", "", "magic_burst, hit_inside"},
    {"special_heal_100", "heal", "defense", 0, 0, "healpercentage 1", "", "", "magic_burst, hit_inside"},
    {"special_armstun1", "attack", "hand", 0.85, 0, "stun", "", "30_hand_big T", "hit_megasun"},
    {"special_armstun2", "attack", "hand", 1.3, 0, "stun", "", "30_hand_big T", "hit_megasun"},
    {"special_armstun3", "attack", "hand", 1.8, 0, "stun", "", "30_hand_big T", "hit_megasun"},
    {"special_buffdefbuffatt_30", "special", "defense", 0, 0, "", "buff def 0.3 (2); buff attack 0.3 (2)", "defense_05 A, buff_attack_10 A", ""},
    {"special_buffdefbuffatt_50", "special", "defense", 0, 0, "", "buff def 0.5 (2); buff attack 0.5 (2)", "defense_05 A, buff_attack_10 A", ""},
    {"special_buffdefbuffatt_80", "special", "defense", 0, 0, "", "buff def 0.8 (2); buff attack 0.8 (2)", "defense_05 A, buff_attack_10 A", ""},
    // Enemy-only actions.
    {"ai_poison_1", "special", "defense", 0, 0, "", "debuff damage 9 (3)", "debuff_asid_11 T", ""},
    {"ai_poison_2", "special", "defense", 0, 0, "", "debuff damage 19 (3)", "debuff_asid_11 T", ""},
    {"ai_poison_3", "special", "defense", 0, 0, "", "debuff damage 29 (3)", "debuff_asid_11 T", ""},
    {"ai_poison_4", "special", "defense", 0, 0, "", "debuff damage 39 (3)", "debuff_asid_11 T", ""},
    {"ai_poison_5", "special", "defense", 0, 0, "", "debuff damage 49 (3)", "debuff_asid_11 T", ""},
    {"ai_poison_6", "special", "defense", 0, 0, "", "debuff damage 59 (3)", "debuff_asid_11 T", ""},
    {"ai_poison_7", "special", "defense", 0, 0, "", "debuff damage 69 (3)", "debuff_asid_11 T", ""},
    {"ai_poison_8", "special", "defense", 0, 0, "", "debuff damage 79 (3)", "debuff_asid_11 T", ""},
    {"ai_basic_head", "attack", "teeth", 1, 0, "", "", "teeth_03 T", ""},
    {"ai_basic_arm", "attack", "hand", 1, 0, "", "", "hand_01 T", ""},
    {"ai_basic_leg", "attack", "leg", 1, 0, "", "", "leg_02 T", "hit_smoke"},
    {"ai_basic_armstun", "attack", "hand", 1, 0, "stun", "", "30_hand_big T", ""},
    {"ai_head_1", "attack", "teeth", 1.5, 0, "", "", "teeth_03 T", ""},
    {"ai_arm_1", "attack", "hand", 1.5, 0, "", "", "hand_01 T", ""},
    {"ai_leg_1", "attack", "leg", 1.5, 0, "", "", "leg_02 T", "hit_smoke"},
    {"ai_armstun_1", "attack", "hand", 1, 0, "stun", "", "30_hand_big T", ""},
    {"ai_teethheal_1", "attack", "teeth", 1.2, 0, "heal 1", "", "bloody_08 T, heal_04 A", "hit_inside"},
    {"ai_lvl2_leg_hitx2poison", "attack", "leg", 1.7, 0, "", "debuff damage 15..19 (2)", "28_leg_x2 T", "hit_smoke"},
    {"ai_lvl1_buffspike", "special", "defense", 0, 0, "", "buff spike 0.35 (3)", "13_reflect A", ""},
    {"ai_lvl2_buffspike", "special", "defense", 0, 0, "", "buff spike 0.55 (3)", "13_reflect A", ""},
    {"ai_lvl2_buffevasion", "special", "defense", 0, 0, "", "buff evasion 0.3 (3)", "16_dodge A", ""},
    {"ai_lvl2_buffcrit", "special", "defense", 0, 0, "", "buff crit 0.2 (3)", "17_critical A", ""},
    {"ai_lvl2_buffcritstun", "special", "defense", 0, 0, "stun", "buff crit 0.2 (3)", "17_critical A", ""},
    {"ai_lvl3_buffevasionstun", "special", "defense", 0, 0, "stun", "buff evasion 0.33 (3)", "16_dodge A", ""},
    {"lvl2_heal", "heal", "defense", 0, 0, "heal 1.2", "", "", "magic_burst"},
    {"lvl2_buffhealheal", "heal", "defense", 0, 0, "heal 1", "buff heal 0.6 (3)", "", "magic_burst"},
    {"lvl1_buffheal", "special", "defense", 0, 0, "", "buff heal 0.6 (3)", "buff_heal_09 A", "magic_burst"},
    {"lvl3_buffhealheal", "heal", "defense", 0, 0, "heal 1.5", "buff heal 0.8 (3)", "", "magic_burst"},
    {"buffbers2", "special", "defense", 0, 0, "stun", "buff bers 0 (2)", "21_buff_berserk A", ""},
};
// clang-format on

// The movie a buff or debuff shows on its holder at each tick, by kind.
struct TickMovie {
  const char* bufftype;
  const char* type;
  const char* eff;
};

// These names carry the "efx_" prefix already, because buff() uses them directly and not through
// movie(), which adds it. A buff kind needs an entry here unless its row lists its own tick
// movies.
const TickMovie tickMovies[] = {
    {"buff", "heal", "efx_heal_04"},          {"buff", "def", "efx_defense_05"},
    {"buff", "attack", "efx_buff_attack_10"}, {"buff", "crit", "efx_17_critical"},
    {"buff", "spike", "efx_13_reflect"},      {"buff", "evasion", "efx_16_dodge"},
    {"buff", "bers", "efx_21_buff_berserk"},  {"debuff", "damage", "efx_asid_06"},
};

// The parts are views into `text`, so they are valid only as long as the characters behind it; the
// table's string literals last for the whole run. The separator must not be empty, or the loop
// would never advance.
std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  // An empty column means an empty list. Without this check it would give one empty part, which
  // the movie, effect and buff parsers would reject.
  if (text.empty())
    return parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    // At the last part `at` is npos, and substr then takes everything that remains. "heal 1.5;
    // stun" split at "; " gives "heal 1.5" and then "stun".
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos)
      return parts;
    text.remove_prefix(at + separator.size());
  }
}

// Names the action in the message, so a typing mistake in the table can be found from the
// exception alone. Being noreturn, it also lets animation() end without a return value.
[[noreturn]] void badRow(const ActionRow& row, std::string_view what) {
  throw std::logic_error("action " + std::string(row.id) + ": bad " + std::string(what));
}

double number(const ActionRow& row, std::string_view text) {
  // strtod needs a terminating null, which a view into the middle of a row does not have at its
  // own end; the copy supplies it.
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // The whole text must be a number: "20x" stops at the x and is rejected. Empty text needs its
  // own test, since strtod then leaves `end` on the terminating null, just as it does after a
  // complete number.
  if (copy.empty() || *end != '\0')
    badRow(row, "number '" + copy + "'");
  return value;
}

// "teeth_03 T" is {"efx_teeth_03", "enemy"}: T and H name the creature the list is aimed at, A and O the other.
AnimationEffect movie(const ActionRow& row, std::string_view text) {
  // The side is what follows the last space, and everything before it is the movie's name.
  const std::size_t space = text.rfind(' ');
  if (space == std::string_view::npos)
    badRow(row, "movie '" + std::string(text) + "'");
  const std::string_view side = text.substr(space + 1);
  if (side != "T" && side != "H" && side != "A" && side != "O")
    badRow(row, "movie side '" + std::string(side) + "'");
  // Four letters fold into two targets here. "heal_04 H" becomes {"efx_heal_04", "enemy"} and
  // "20_buff_heal_bat O" becomes {"efx_20_buff_heal_bat", "self"}.
  return {"efx_" + std::string(text.substr(0, space)), side == "T" || side == "H" ? "enemy" : "self"};
}

// Keeps the order of the text: "defense_05 A, buff_heal_09 A" gives two entries, the defense movie
// first. The separator includes the space, so a comma without one does not split the list.
std::vector<AnimationEffect> movies(const ActionRow& row, std::string_view text) {
  std::vector<AnimationEffect> list;
  for (std::string_view part : split(text, ", "))
    list.push_back(movie(row, part));
  return list;
}

// The three attack kinds gain a prefix, "teeth" becoming "attack_teeth", while "defense" stays as
// it is. Any other word is an error, so a new animation kind has to be added here before a row can
// use it.
std::string animation(const ActionRow& row) {
  const std::string_view anim = row.anim;
  if (anim == "teeth" || anim == "hand" || anim == "leg")
    return "attack_" + std::string(anim);
  if (anim == "defense")
    return "defense";
  badRow(row, "animation");
}

// Every heal shows one movie on the actor: the plain one for an attack's heal and the basic heal, the cool one
// for every other heal and for a heal by percentage.
std::vector<ActionEffect> effects(const ActionRow& row) {
  std::vector<ActionEffect> list;
  for (std::string_view part : split(row.effects, "; ")) {
    // A stun has neither a power nor a movie, so it is handled before the code that expects a
    // number after the word.
    if (part == "stun") {
      list.push_back({"stun", 0, {}});
      continue;
    }
    // Without a space, `type` becomes the whole part; the test below then rejects a bare "heal",
    // which would have no power to read.
    const std::size_t space = part.find(' ');
    const std::string type(part.substr(0, space));
    if ((type != "heal" && type != "healpercentage") || space == std::string_view::npos)
      badRow(row, "effect '" + std::string(part) + "'");
    // The columns are C strings, so they are wrapped in string_view to compare their text and not
    // their addresses. The "heal 1.8" of ult_rat_head is plain because the row is an attack; the
    // "heal 1" of lvl1_heal is not, as that row's type is "heal" and its id is not basic_heal.
    const bool plainHeal =
        type == "heal" && (std::string_view(row.type) == "attack" || std::string_view(row.id) == "basic_heal");
    list.push_back(
        {type, number(row, part.substr(space + 1)), {{plainHeal ? "efx_heal_04" : "efx_15_heal_cool", "self"}}});
  }
  return list;
}

// "debuff damage 10..14 (2) [tick: ...]"
ActionBuff buff(const ActionRow& row, std::string_view text, std::vector<ActionTableRow::PowerRange>& ranges,
                std::size_t index) {
  // The optional tick list is cut off first, because it contains spaces of its own and would upset
  // the word count below. `ticks` stays empty when the row has none.
  std::string_view ticks;
  if (const std::size_t bracket = text.find(" [tick: "); bracket != std::string_view::npos) {
    if (!text.ends_with(']'))
      badRow(row, "tick movies");
    // The opening " [tick: " is 8 characters long, and the 9 taken off the length are those plus
    // the closing bracket. For "buff heal 2 (3) [tick: 25_buff_heal_light H]" this leaves
    // "25_buff_heal_light H", and the next line leaves "buff heal 2 (3)".
    ticks = text.substr(bracket + 8, text.size() - bracket - 9);
    text = text.substr(0, bracket);
  }
  const std::vector<std::string_view> words = split(text, " ");
  // Exactly four words are needed: buff or debuff, kind, power, and time in parentheses. Checking
  // both parentheses also guarantees that the last word has at least two characters, so taking 2
  // from its size below cannot wrap around.
  if (words.size() != 4 || !words[3].starts_with('(') || !words[3].ends_with(')'))
    badRow(row, "buff '" + std::string(text) + "'");
  ActionBuff result;
  result.bufftype = words[0];
  result.type = words[1];
  // For a range only the limits and the buff's position are recorded; the buff's own power is left
  // at its default until drawn() replaces it. "10..14" gives low 10 and high 14, and a missing
  // limit fails in number().
  if (const std::size_t range = words[2].find(".."); range != std::string_view::npos) {
    ranges.push_back({index, number(row, words[2].substr(0, range)), number(row, words[2].substr(range + 2))});
  } else {
    result.power = number(row, words[2]);
  }
  // Strips the parentheses, so "(3)" gives 3. The cast drops a fraction, so the table should hold
  // whole numbers here.
  result.time = static_cast<int>(number(row, words[3].substr(1, words[3].size() - 2)));
  // A row's own tick movies replace the default one for its kind; they are not added to it. They
  // also choose their own sides, whereas the default below is aimed at "enemy".
  if (!ticks.empty()) {
    result.animation_effects = movies(row, ticks);
    return result;
  }
  // The search does not stop at a match, so a second entry for the same kind in tickMovies would
  // show both movies.
  for (const TickMovie& tick : tickMovies)
    if (result.bufftype == tick.bufftype && result.type == tick.type)
      result.animation_effects.push_back({tick.eff, "enemy"});
  if (result.animation_effects.empty())
    badRow(row, "buff kind '" + result.bufftype + " " + result.type + "'");
  return result;
}

} // namespace

// Fills everything that the row itself determines. firstPower is not set here, as it depends on
// the rows before this one; a caller that parses a single row must set it before using drawn() on
// a row with ranges.
ActionTableRow parseActionRow(const ActionRow& row) {
  ActionTableRow parsed;
  ActionType& record = parsed.record;
  record.id = row.id;
  record.type = row.type;
  record.animation = animation(row);
  for (std::string_view burst : split(row.bursts, ", "))
    record.particle_effects.emplace_back(burst);
  record.animation_effects = movies(row, row.movies);
  record.damage = row.damage;
  // A 0 in the table means that no hit count is given, and the record keeps its default.
  if (row.hits != 0)
    record.hitNumber = row.hits;
  record.effects = effects(row);
  // The size is read before the new buff is added, so it is the index that buff will have. A range
  // stores it to find the buff again: in a row with two buffs, a range on the second would store
  // 1.
  for (std::string_view part : split(row.buffs, "; "))
    record.buffs.push_back(buff(row, part, parsed.ranges, record.buffs.size()));
  return parsed;
}

// Both limits can be drawn, which is what the + 1 is for. With limits 10 and 14, a random value of
// 0.5 gives floor(0.5 * 5 + 10) = 12; a value in [0, 1) gives each whole number from 10 to 14 an
// equal share.
double ActionTableRow::PowerRange::draw(engine::Random& random) const {
  return std::floor(random.next() * (high - low + 1) + low);
}

// `powers` is the list for the whole table, not for this row, and must reach at least to
// firstPower plus the number of ranges; the indexing is not checked. A row without ranges reads
// nothing from it.
ActionType ActionTableRow::drawn(std::span<const double> powers) const {
  // The local copy hides the member of the same name, so the table's record stays as parsed and
  // can be drawn again with other powers.
  ActionType record = this->record;
  for (std::size_t k = 0; k < ranges.size(); ++k)
    record.buffs[ranges[k].buff].power = powers[firstPower + k];
  return record;
}

// The table is built on the first call, and later calls return a reference to the same vector. A
// malformed row therefore throws on that first call; the static then stays uninitialized and the
// next call parses again.
const std::vector<ActionTableRow>& actionTable() {
  static const std::vector<ActionTableRow> table = [] {
    std::vector<ActionTableRow> rows;
    rows.reserve(std::size(actionRows));
    // Counts the ranges of the rows so far, in table order.
    std::size_t powers = 0;
    for (const ActionRow& row : actionRows) {
      ActionTableRow& parsed = rows.emplace_back(parseActionRow(row));
      // Must be set before the row's own ranges are added. The first three rows with a range,
      // lvl2_leg_hitx2poison, lvl4_arm_hitx2poison and ult_dog_arm, get 0, 1 and 2. Whoever fills
      // the list of powers has to follow this same order, and a ranged row inserted earlier shifts
      // the places of those after it.
      parsed.firstPower = powers;
      powers += parsed.ranges.size();
    }
    return rows;
  }();
  return table;
}
