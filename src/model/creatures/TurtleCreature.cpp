/*
 * Joins the shared normal genes with the turtle's sixteen special ones, swaps three actions and
 * passes the result, with the turtle's base figures, to PlayableCreature. The normal genes'
 * passives stay as the shared table has them. The swaps address rows by zero-based position and
 * run after the join, so they depend on the order of the normal rows.
 */
#include "model/creatures/TurtleCreature.h"

#include "model/creatures/NormalGenes.h"

namespace {

// clang-format off
const GeneRow specialRows[] = {
    {"head8", "special_heal_30", "special", 3, 0, 1, "", {10, 10, 10, 3}, "head", 7, 2, {.attack_bonus = 0.02}},
    {"head9", "special_heal_50", "special", 4, 0, 5, "onhead9", {14, 14, 14, 5}, "head", 8, 4, {.attack_bonus = 0.03}},
    {"onhead8", "passive", "special", 4, 1, 7, "leg8", {15, 15, 15, 6}, "on_head", 7, 0, {.attack_bonus = 0.08}},
    {"arm8", "special_heal_100", "special", 4, 1, 9, "onhead8", {16, 16, 16, 7}, "arm1", 7, 5, {.attack_bonus = 0.04}},
    {"arm9", "special_armstun1", "special", 3, 3, 1, "", {10, 10, 10, 3}, "arm1", 8, 2, {.attack_bonus = 0.03}},
    {"onhead9", "passive", "special", 3, 1, 3, "head8, arm9", {12, 12, 12, 4}, "on_head", 8, 0, {.attack_bonus = 0.06}},
    {"leg8", "special_armstun2", "special", 4, 3, 5, "onhead9, body8, onbody8", {14, 14, 14, 5}, "leg1", 7, 4, {.attack_bonus = 0.02}},
    {"leg9", "passive", "special", 4, 3, 9, "leg8", {16, 16, 16, 7}, "leg1", 8, 0, {.attack_bonus = 0.1}},
    {"above9", "special_buffdefbuffatt_30", "special", 3, 6, 1, "", {10, 10, 10, 3}, "above_of_all", 8, 2, {.attack_bonus = 0.02}},
    {"body8", "passive", "special", 3, 3, 3, "arm9", {12, 12, 12, 4}, "body", 7, 0, {.life_bonus = 0.06}},
    {"tail8", "special_buffdefbuffatt_50", "special", 4, 5, 5, "onbody8", {14, 14, 14, 5}, "tail", 7, 4, {.life_bonus = 0.07}},
    {"tail9", "passive", "special", 4, 5, 7, "tail8", {15, 15, 15, 6}, "tail", 8, 0, {.life_bonus = 0.08}},
    {"body9", "special_armstun3", "special", 4, 5, 9, "tail9", {16, 16, 16, 7}, "body", 8, 5, {.life_bonus = 0.03}},
    {"onbody8", "passive", "special", 3, 5, 3, "arm9, above9", {12, 12, 12, 4}, "in_front_of_all", 7, 0, {.life_bonus = 0.06}},
    {"onbody9", "passive", "special", 4, 7, 7, "tail8", {15, 15, 15, 6}, "in_front_of_all", 8, 0, {.heal_bonus = 0.8}},
    {"above8", "special_buffdefbuffatt_80", "special", 4, 7, 9, "onbody9", {16, 16, 16, 7}, "above_of_all", 7, 5, {.heal_bonus = 0.04}},
};
// clang-format on

// clang-format off
const char* const keyWords[] = {
    "basic", "snake", "spider", "murena", "stone", "ninja", "snail",
    "basic", "strongArm", "stone", "spider", "cry", "mech", "matrix",
    "basic", "strongLegs", "monkey", "spider", "lava", "dino", "mech",
    "basic", "metal", "razer", "hairy", "snail", "ladybug", "bubble",
    "thorns", "razer", "rocket", "brain", "fan", "wings",
    "basic", "lemur", "chameleon", "rocket", "feathers", "dino", "thor",
    "rhinoceros", "bone", "threecrown", "bee", "slug", "lava",
    "lightning", "balls", "skulls", "bones", "swamp", "stones",
    "dragon", "anteater", "snake", "frog", "bogomol",
    "eye", "kalmar", "gusenica", "shield", "magma",
    "fish", "lenivec", "bee", "shark", "wings",
    "fire",
};
// clang-format on

// The turtle's only actions of its own are its three attack ultimates.
const ActionChange actionChanges[] = {
    {5, "ult_turtle_head"},
    {13, "ult_turtle_arm"},
    {20, "ult_turtle_leg"},
};

// Built at the first call of the run and shared by every turtle.
const std::vector<GeneTableRow>& turtleGenes() {
  // Building inside the function, not at namespace scope, keeps the table independent of the order
  // in which source files initialise their globals, as long as the first turtle is made after
  // start-up.
  static const std::vector<GeneTableRow> table = [] {
    // The 69 words stand in row order, 53 for the normal genes and then 16 for the special ones,
    // so the lone last word belongs to above8 at position 68. With all the special genes enabled,
    // attack rises by 40 percent, life by 30 and heal by 84.
    std::vector<GeneTableRow> genes = buildGeneTable("turtle", normalGenes(), specialRows, keyWords);
    // Positions 5, 13 and 20 are head6, arm7 and leg7, whose shared actions are the cat's
    // ultimates.
    changeActions(genes, actionChanges);
    return genes;
  }();
  return table;
}

} // namespace

// With no enabled genes at level 1, calculateStats gives 102 life, the base 100 plus 2 for the
// level, and takes evasion from the initial 0.05 to 0.03. Defence starts at 1, and the genes'
// figures are taken off it.
TurtleCreature::TurtleCreature(engine::Random& random)
    : PlayableCreature(random, "turtle", {.crit = 0, .attack = 0, .defence = 1, .heal = 0, .evasion = 0.05, .life = 0},
                       {.crit = 0.03, .attack = 0, .defence = 1, .heal = 0, .evasion = 0.03, .life = 100},
                       turtleGenes()) {}
