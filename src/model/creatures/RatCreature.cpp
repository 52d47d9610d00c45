/*
 * Builds the rat's gene table from the shared normal rows and the rat's own special rows, then
 * hands it with the rat's base figures to PlayableCreature. The rows are first joined with their
 * words; then actions, passives and two tip keys are altered by zero-based position in the joined
 * table. Normal genes take positions 0 to 52 and special ones 53 to 72, so the numbers in the
 * change lists depend on the order of the rows.
 */
#include "model/creatures/RatCreature.h"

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
    {"leg8", "special_armstun2", "special", 4, 3, 5, "arm10, onbody8", {14, 14, 14, 5}, "leg1", 7, 4, {.attack_bonus = 0.02}},
    {"leg9", "passive", "special", 4, 3, 7, "leg10", {15, 15, 15, 6}, "leg1", 8, 0, {.attack_bonus = 0.08}},
    {"leg10", "passive", "special", 4, 3, 9, "body9", {16, 16, 16, 7}, "leg1", 9, 0, {.attack_bonus = 0.1}},
    {"body8", "special_buffdefbuffatt_30", "special", 3, 6, 1, "", {10, 10, 10, 3}, "body", 7, 5, {.life_bonus = 0.03}},
    {"body9", "passive", "special", 3, 3, 3, "arm9", {12, 12, 12, 4}, "body", 8, 0, {.life_bonus = 0.06}},
    {"body10", "passive", "special", 3, 7, 7, "onbody9", {12, 12, 12, 4}, "body", 9, 0, {.life_bonus = 0.06}},
    {"tail8", "passive", "special", 4, 5, 5, "onbody8", {14, 14, 14, 5}, "tail", 7, 0, {.life_bonus = 0.07}},
    {"tail9", "passive", "special", 4, 5, 7, "tail8", {15, 15, 15, 6}, "tail", 8, 0, {.life_bonus = 0.08}},
    {"tail10", "special_armstun3", "special", 4, 5, 9, "tail9", {16, 16, 16, 7}, "tail", 9, 5, {.life_bonus = 0.03}},
    {"onbody8", "passive", "special", 3, 5, 3, "arm9, body8", {12, 12, 12, 4}, "in_front_of_all", 7, 0, {.life_bonus = 0.06}},
    {"onbody9", "passive", "special", 3, 7, 3, "body8", {12, 12, 12, 4}, "in_front_of_all", 8, 0, {.heal_bonus = 0.6}},
    {"onbody10", "special_buffdefbuffatt_50", "special", 4, 7, 5, "onbody9", {14, 14, 14, 5}, "in_front_of_all", 9, 4, {.heal_bonus = 0.03}},
    {"onhead8", "special_buffdefbuffatt_80", "special", 4, 7, 9, "body10", {16, 16, 16, 7}, "on_head", 7, 5, {.heal_bonus = 0.04}},
};
// clang-format on

// clang-format off
const char* const keyWords[] = {
    "basic", "shuka", "flymouse", "begemot", "kolibri", "mechbrain", "gremlin",
    "basic", "longclaws", "ironclesh", "frog", "bones", "bogomol", "bolgarka",
    "basic", "strongmuskules", "wheel", "koza", "fly", "bear", "dino",
    "basic", "koluchka", "kolsherst", "iron", "bones", "mech", "cactus",
    "bones", "yadnarost", "dino", "bonewings", "vulcan", "zubi",
    "basic", "bober", "dragon", "horse", "skolopendra", "vulcan", "svetlak",
    "ant", "beetle", "icehorn", "vulcan", "mech", "tesla",
    "hypnobutterfly", "blackcloud", "poison", "svetlak", "lava", "shield",
    "croc", "grifon", "skarabey", "muraved", "dragon",
    "topor", "crab", "kengooroo", "chervi", "kuznec",
    "tiger", "acelot", "longsherst", "skorpion", "krilatka",
    "fenix", "dikoobraz", "dragonwings", "eyes", "snakes",
};
// clang-format on

// Where the rat heals, stuns or hits plainly the cat poisons or raises crit or evasion.
// clang-format off
const ActionChange actionChanges[] = {
    {2, "lvl2_head_hitheal"},
    {5, "ult_rat_head"},
    {6, "lvl4_head_hitstun"},
    {12, "lvl4_arm_hitx2heal"},
    {13, "ult_rat_arm"},
    {16, "lvl2_leg_hitx2"},
    {20, "ult_rat_leg"},
    {30, "lvl3_buffhealstun"},
    {39, "lvl4_buffhealpoison"},
};
// clang-format on

// More attack on thirteen attack genes, more life and less evasion on the defence genes.
// clang-format off
const PassiveChange passiveChanges[] = {
    {1, &GenePassive::attack, 3},
    {5, &GenePassive::attack, 12},
    {6, &GenePassive::attack, 12},
    {8, &GenePassive::attack, 3},
    {9, &GenePassive::attack, 4},
    {10, &GenePassive::attack, 5},
    {11, &GenePassive::attack, 9},
    {12, &GenePassive::attack, 11},
    {13, &GenePassive::attack, 11},
    {17, &GenePassive::attack, 6},
    {18, &GenePassive::attack, 18},
    {19, &GenePassive::attack, 6},
    {20, &GenePassive::attack, 12},
    {22, &GenePassive::evasion, 0.02}, {22, &GenePassive::life, 38},
    {23, &GenePassive::life, 38},
    {24, &GenePassive::evasion, 0.01}, {24, &GenePassive::life, 36},
    {25, &GenePassive::evasion, 0.01}, {25, &GenePassive::life, 50},
    {26, &GenePassive::evasion, 0.02}, {26, &GenePassive::life, 60},
    {27, &GenePassive::evasion, 0.02}, {27, &GenePassive::life, 60},
    {28, &GenePassive::evasion, 0.02}, {28, &GenePassive::life, 50},
    {29, &GenePassive::evasion, 0.01}, {29, &GenePassive::life, 28},
    {30, &GenePassive::evasion, 0.02}, {30, &GenePassive::life, 45},
    {31, &GenePassive::evasion, 0.02}, {31, &GenePassive::life, 60},
    {32, &GenePassive::evasion, 0.04}, {32, &GenePassive::life, 65},
    {33, &GenePassive::evasion, 0.02}, {33, &GenePassive::life, 70},
};
// clang-format on

// Two rows store a tip key of another spelling; no operation reads it.
struct TipKey {
  // Zero-based position in the joined table. A special gene's is its place in specialRows plus 53:
  // row 71 is place 18, onbody10.
  int row;
  const char* txt;
};

const TipKey tipKeys[] = {
    {53, "rrat_special_head_croc_txt"},
    {71, "rrat_special_onbody_eyes_txt"},
};

// Built at the first call of the run and shared by every rat.
const std::vector<GeneTableRow>& ratGenes() {
  // A function-local static is initialised once, even if several threads arrive together, and
  // lives until the program ends, so the returned reference stays valid. Each rat copies the rows
  // into its own skills, so enabling or upgrading a gene there does not touch this table.
  static const std::vector<GeneTableRow> table = [] {
    // The word list runs parallel to the rows: 53 words for the normal genes and 20 for the
    // special ones, 73 in all. A gene added to either list needs its word at the same place. The
    // special genes carry the percentage bonuses; with all of them enabled, attack is multiplied
    // by 1.52, life by 1.39 and heal by 1.67.
    std::vector<GeneTableRow> genes = buildGeneTable("rat", normalGenes(), specialRows, keyWords);
    // Position 5, head6, trades "ult_cat_head" for "ult_rat_head"; positions not listed keep the
    // shared action.
    changeActions(genes, actionChanges);
    // Each entry names one field through a member pointer, so a gene with two new values has two
    // entries: row 22, body2, goes from 0.03 to 0.02 evasion and from 35 to 38 life, and keeps its
    // 0.02 defence.
    changePassives(genes, passiveChanges);
    for (const TipKey& key : tipKeys)
      genes.at(key.row).gene.txt = key.txt;
    return genes;
  }();
  return table;
}

} // namespace

// The first set of figures only fills the fields until calculateStats runs; the second is its
// starting point. A level 1 rat with no enabled genes then has 100 + 2 = 102 life, 0 attack and an
// evasion of 0.02 instead of 0.05.
RatCreature::RatCreature(engine::Random& random)
    : PlayableCreature(random, "rat", {.crit = 0, .attack = 0, .defence = 1, .heal = 0, .evasion = 0.05, .life = 0},
                       {.crit = 0.03, .attack = 0, .defence = 1, .heal = 0, .evasion = 0.02, .life = 100}, ratGenes()) {
}
