/*
 * Holds the cat's own gene rows and key words and passes them, joined with the shared normal
 * genes, to the playable base class along with two sets of stats. Special rows refer to each other
 * by id in a comma-separated string, so renaming an id means changing each string that names it.
 * For example, head10 names head9 and arm10; these lead back to head8 and arm9, which name
 * nothing. A row may name one further down, as head10 does with arm10, so the order of rows is not
 * the order of dependence.
 */
#include "model/creatures/CatCreature.h"

#include "model/creatures/NormalGenes.h"

namespace {

// clang-format off
const GeneRow specialRows[] = {
    {"head8", "special_heal_30", "special", 3, 0, 1, "", {10, 10, 10, 3}, "head", 7, 2, {.attack_bonus = 0.02}},
    {"head9", "passive", "special", 3, -1, 3, "head8", {12, 12, 12, 4}, "head", 8, 0, {.attack_bonus = 0.06}},
    {"head10", "special_heal_50", "special", 4, 0, 5, "head9, arm10", {14, 14, 14, 5}, "head", 9, 4, {.attack_bonus = 0.03}},
    {"head11", "passive", "special", 4, 1, 7, "leg8", {15, 15, 15, 6}, "head", 10, 0, {.attack_bonus = 0.08}},
    {"arm8", "special_heal_100", "special", 4, 1, 9, "head11", {16, 16, 16, 7}, "arm1", 7, 5, {.attack_bonus = 0.04}},
    {"arm9", "special_armstun1", "special", 3, 3, 1, "", {10, 10, 10, 3}, "arm1", 8, 2, {.attack_bonus = 0.03}},
    {"arm10", "passive", "special", 3, 1, 3, "head8, arm9", {12, 12, 12, 4}, "arm1", 9, 0, {.attack_bonus = 0.06}},
    {"leg8", "special_armstun2", "special", 4, 3, 5, "arm10, body8, onbody8", {14, 14, 14, 5}, "leg1", 7, 4, {.attack_bonus = 0.02}},
    {"leg9", "passive", "special", 4, 3, 7, "leg8", {15, 15, 15, 6}, "leg1", 8, 0, {.attack_bonus = 0.08}},
    {"leg10", "passive", "special", 4, 3, 9, "leg9", {16, 16, 16, 7}, "leg1", 9, 0, {.attack_bonus = 0.1}},
    {"leg11", "special_buffdefbuffatt_30", "special", 3, 6, 1, "", {10, 10, 10, 3}, "leg1", 10, 2, {.attack_bonus = 0.02}},
    {"body8", "passive", "special", 3, 3, 3, "arm9", {12, 12, 12, 4}, "body", 7, 0, {.life_bonus = 0.06}},
    {"tail8", "passive", "special", 4, 5, 5, "onbody8", {14, 14, 14, 5}, "tail", 7, 0, {.life_bonus = 0.07}},
    {"tail9", "passive", "special", 4, 5, 7, "tail8", {15, 15, 15, 6}, "tail", 8, 0, {.life_bonus = 0.08}},
    {"tail10", "special_armstun3", "special", 4, 5, 9, "tail9", {16, 16, 16, 7}, "tail", 9, 5, {.life_bonus = 0.03}},
    {"onbody8", "passive", "special", 3, 5, 3, "arm9, leg11", {12, 12, 12, 4}, "in_front_of_all", 7, 0, {.life_bonus = 0.06}},
    {"onbody9", "passive", "special", 3, 7, 3, "leg11", {12, 12, 12, 4}, "in_front_of_all", 8, 0, {.heal_bonus = 0.6}},
    {"onbody10", "special_buffdefbuffatt_50", "special", 4, 7, 5, "onbody9", {14, 14, 14, 5}, "in_front_of_all", 9, 4, {.heal_bonus = 0.03}},
    {"onbody11", "passive", "special", 4, 7, 7, "tail8, onbody10", {15, 15, 15, 6}, "in_front_of_all", 10, 0, {.heal_bonus = 0.8}},
    {"above8", "special_buffdefbuffatt_80", "special", 4, 7, 9, "onbody11", {16, 16, 16, 7}, "above_of_all", 7, 5, {.heal_bonus = 0.04}},
};
// clang-format on

// clang-format off
const char* const keyWords[] = {
    "basic", "strongBite", "sabreToothed", "doubleBite", "kingsBite", "critBite", "cobra",
    "basic", "strongArm", "critHit", "bloodHit", "raptor", "spider", "clawHit",
    "basic", "strongLegs", "spiderLegs", "entLegs", "worm", "grasshopper", "slashingHit",
    "basic", "sheep", "armor", "hitin", "armadillo", "dishevelled", "skeleton",
    "eyes", "wart", "wings", "abathur", "tentacle", "needle",
    "basic", "crocodile", "skull", "spiral", "lion", "electro", "fireTail",
    "eyes", "dear", "crown", "horn", "yoke", "light",
    "fire", "shield", "poison", "radar", "matrix", "jellyfish",
    "enot", "ocelot", "lion", "crok", "tukan",
    "dragon", "shark", "tiger", "enot", "kalmar",
    "tukan", "ameba", "lenivec", "lion", "kalmar",
    "dinamit", "dragonwings", "rockets", "pegasuswings", "flys",
};
// clang-format on

// Built at the first call of the run and shared by every cat.
const std::vector<GeneTableRow>& catGenes() {
  // The static is initialised once, even if several threads arrive together, and a build that
  // throws is tried again at the next call. In specialRows, each named row has a sixth value
  // exactly 2 lower than the row naming it (leg8 has 5; arm10, body8 and onbody8 have 3), which
  // rules out cycles. keyWords is one flat list whose line breaks carry no meaning, and words such
  // as "basic" and "lion" repeat, so a word alone does not identify an entry.
  static const std::vector<GeneTableRow> table = buildGeneTable("cat", normalGenes(), specialRows, keyWords);
  return table;
}

} // namespace

// The two stat sets differ only in crit (0 and 0.05) and life (0 and 70), so their order matters.
// catGenes() runs before the base is constructed, which works because it touches no member of the
// object.
CatCreature::CatCreature(engine::Random& random)
    : PlayableCreature(random, "cat", {.crit = 0, .attack = 0, .defence = 1, .heal = 0, .evasion = 0.05, .life = 0},
                       {.crit = 0.05, .attack = 0, .defence = 1, .heal = 0, .evasion = 0.05, .life = 70}, catGenes()) {}
