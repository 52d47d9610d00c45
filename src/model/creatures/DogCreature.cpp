/*
 * Supplies the dog's gene table and stats to PlayableCreature; the constructor adds no steps of
 * its own. The rows hold 53 normal genes followed by 20 special ones, and keyWords has 73 entries,
 * as many as both parts together. On its first call dogGenes splits the rows at normalRows, has
 * buildGeneTable turn them into one table and flags one gene; the constructor passes that table to
 * its base. Rows name one another by id, as head3 does with "head1, head2", so a renamed id has to
 * be changed in each row that lists it.
 */
#include "model/creatures/DogCreature.h"

#include "model/creatures/GeneRow.h"

namespace {

// The dog lays its normal genes out its own way; rows 53 to 72 are its special genes.
// clang-format off
const GeneRow rows[] = {
    {"head1", "passive", "attack", 0, -1, 3, "arm1", {1, 1, 1, 0}, "head", 0, 0, {.attack = 5}},
    {"head2", "lvl1_head_strong", "attack", 1, 1, 1, "", {3, 1, 0, 0}, "head", 1, 2, {.attack = 2}},
    {"head3", "lvl2_head_hitpoison", "attack", 2, 1, 3, "head1, head2", {5, 1, 1, 0}, "head", 2, 3, {.attack = 4}},
    {"head4", "lvl3_head_hitx2", "attack", 3, 1, 5, "head3", {6, 2, 1, 0}, "head", 3, 4, {.attack = 6, .crit = 0.01}},
    {"head5", "lvl4_head_hitx4", "attack", 4, 3, 7, "head4", {9, 1, 3, 1}, "head", 4, 5, {.attack = 12, .crit = 0.02}},
    {"head6", "passive", "attack", 4, 1, 7, "head4", {9, 2, 2, 1}, "head", 5, 0, {.attack = 20, .crit = 0.02}},
    {"head7", "ult_dog_head", "attack", 5, 2, 9, "head5, head6", {15, 3, 3, 2}, "head", 6, 6, {.attack = 9, .crit = 0.05}},
    {"arm1", "passive", "attack", 0, -1, 1, "", {1, 1, 1, 0}, "arm1", 0, 0, {.attack = 2}},
    {"arm2", "lvl1_arm_strong", "attack", 1, 4, 1, "", {3, 0, 1, 0}, "arm1", 1, 2, {.attack = 2}},
    {"arm3", "passive", "attack", 2, 3, 3, "arm2", {4, 2, 0, 0}, "arm1", 2, 0, {.attack = 6}},
    {"arm4", "passive", "attack", 2, 5, 3, "arm2", {4, 1, 0, 0}, "arm1", 3, 0, {.attack = 6}},
    {"arm5", "lvl3_arm_hitstun", "attack", 3, 3, 5, "arm3, arm4", {5, 2, 2, 1}, "arm1", 4, 4, {.attack = 6, .crit = 0.01}},
    {"arm6", "lvl4_arm_hitheal", "attack", 4, 5, 7, "arm5, leg5, leg4", {9, 3, 1, 1}, "arm1", 5, 5, {.attack = 9, .crit = 0.02}},
    {"arm7", "ult_dog_arm", "attack", 5, 4, 9, "head5, arm6", {17, 0, 0, 2}, "arm1", 6, 6, {.attack = 8, .crit = 0.05}},
    {"leg1", "passive", "attack", 0, -1, 5, "head1", {1, 1, 1, 0}, "leg1", 0, 0, {.attack = 3}},
    {"leg2", "passive", "attack", 1, 7, 1, "", {2, 1, 1, 0}, "leg1", 1, 0, {.attack = 3}},
    {"leg3", "lvl2_leg_hitx2", "attack", 2, 7, 3, "leg2", {4, 0, 2, 0}, "leg1", 2, 3, {.attack = 3}},
    {"leg4", "passive", "attack", 3, 7, 5, "leg3", {4, 3, 3, 0}, "leg1", 3, 0, {.attack = 8, .crit = 0.01}},
    {"leg5", "lvl3_leg_hitbuffatt", "attack", 3, 5, 5, "leg3", {6, 1, 2, 1}, "leg1", 4, 4, {.attack = 6, .crit = 0.01}},
    {"leg6", "passive", "attack", 4, 7, 7, "leg4", {8, 3, 3, 1}, "leg1", 5, 0, {.attack = 9, .crit = 0.02}},
    {"leg7", "ult_dog_leg", "attack", 5, 6, 9, "leg6, arm6", {16, 2, 3, 2}, "leg1", 6, 6, {.attack = 9, .crit = 0.05}},
    {"body1", "passive", "defence", 1, 1, 1, "", {1, 1, 1, 0}, "body", 0, 0, {.defence = 0.02, .life = 20}},
    {"body2", "passive", "defence", 2, 0, 3, "body1", {0, 6, 1, 0}, "body", 1, 0, {.defence = 0.04, .life = 40}},
    {"body3", "lvl2_buffdefstun", "defence", 2, 2, 3, "body1", {1, 6, 0, 0}, "body", 2, 3, {.life = 20}},
    {"body4", "lvl3_buffspike", "defence", 3, 0, 5, "body2, body3", {1, 8, 1, 0}, "body", 3, 4, {.life = 40}},
    {"body5", "passive", "defence", 3, 7, 5, "onbody2", {2, 6, 2, 0}, "body", 4, 0, {.defence = 0.08, .life = 80}},
    {"body6", "buffbers", "defence", 5, 2.5, 9, "onbody6, body7", {2, 15, 2, 3}, "body", 5, 6, {.defence = 0.05, .evasion = 0.05, .life = 80}},
    {"body7", "lvl4_buffdefstun", "defence", 4, 1, 7, "body4, onbody5", {0, 10, 0, 1}, "body", 6, 5, {.life = 80}},
    {"onbody2", "passive", "defence", 2, 5, 3, "onbody4", {1, 5, 1, 0}, "in_front_of_all", 1, 0, {.defence = 0.04, .life = 40}},
    {"onbody3", "passive", "defence", 4, 7, 7, "body5", {1, 9, 1, 1}, "in_front_of_all", 2, 0, {.defence = 0.16, .life = 160}},
    {"onbody4", "lvl1_buffspike", "defence", 1, 5, 1, "", {0, 4, 0, 0}, "in_front_of_all", 3, 2, {.life = 10}},
    {"onbody5", "passive", "defence", 3, 3, 5, "body3, onbody2", {1, 8, 1, 1}, "in_front_of_all", 4, 0, {.defence = 0.08, .life = 80}},
    {"onbody6", "lvl4_buffdefbuffheal", "defence", 4, 4, 7, "onbody5", {1, 9, 1, 1}, "in_front_of_all", 5, 5, {.life = 80}},
    {"onbody7", "buffultshield", "defence", 5, 5.5, 9, "onbody6, onbody3", {1, 15, 3, 3}, "in_front_of_all", 6, 6, {.defence = 0.05, .evasion = 0.05, .life = 80}},
    {"tail1", "passive", "support", 1, -1, 1, "", {1, 1, 1, 0}, "tail", 0, 0, {.heal = 5}},
    {"tail2", "lvl3_poison", "support", 3, 0, 5, "tail3, onhead3", {1, 1, 6, 0}, "tail", 1, 4, {.heal = 7}},
    {"tail3", "lvl2_buffatt", "support", 2, -1, 3, "tail1", {1, 0, 4, 0}, "tail", 2, 3, {.heal = 5}},
    {"tail4", "buffultattskorpion", "support", 5, 2, 9, "tail6, tail7", {2, 3, 15, 2}, "tail", 3, 6, {.heal = 7}},
    {"tail5", "passive", "support", 3, 4, 5, "onhead4", {2, 2, 5, 1}, "tail", 4, 0, {.heal = 10}},
    {"tail6", "passive", "support", 4, 1, 7, "tail2, onhead5", {2, 2, 9, 1}, "tail", 5, 0, {.heal = 15}},
    {"tail7", "lvl4_buffatt", "support", 4, 3, 7, "tail5", {2, 1, 9, 1}, "tail", 6, 5, {.heal = 8}},
    {"onhead2", "ultpoisonsnakes", "support", 5, 4, 9, "tail7, above7", {3, 2, 15, 2}, "on_head", 1, 6, {.heal = 8}},
    {"onhead3", "lvl1_heal", "support", 1, 2, 1, "", {0, 0, 3, 0}, "on_head", 2, 2, {.heal = 2}},
    {"onhead4", "lvl2_buffheal", "support", 2, 3, 3, "onhead3", {0, 0, 5, 0}, "on_head", 3, 3, {.heal = 4}},
    {"onhead5", "lvl3_heal", "support", 3, 2, 5, "onhead4", {2, 1, 6, 1}, "on_head", 4, 4, {.heal = 5}},
    {"onhead6", "passive", "support", 2, 1, 3, "onhead3", {0, 1, 4, 0}, "on_head", 5, 0, {.heal = 8}},
    {"onhead7", "passive", "support", 2, 7, 3, "above4", {0, 1, 4, 0}, "on_head", 6, 0, {.heal = 8}},
    {"above2", "lvl3_buffheal", "support", 3, 6, 5, "above3, onhead7", {0, 0, 7, 0}, "above_of_all", 1, 4, {.heal = 5}},
    {"above3", "lvl2_buffdef", "support", 2, 5, 3, "above4", {0, 0, 5, 0}, "above_of_all", 2, 3, {.heal = 4}},
    {"above4", "passive", "support", 1, 6, 1, "", {0, 1, 3, 0}, "above_of_all", 3, 0, {.heal = 4}},
    {"above5", "lvl4_poison", "support", 4, 7, 7, "above2", {3, 3, 8, 1}, "above_of_all", 4, 5, {.attack = 5, .heal = 8}},
    {"above6", "buffulthealbats", "support", 5, 6, 9, "above7, above5", {2, 2, 16, 2}, "above_of_all", 5, 6, {.evasion = 0.1, .heal = 8}},
    {"above7", "passive", "support", 4, 5, 7, "tail5", {0, 0, 11, 1}, "above_of_all", 6, 0, {.attack = 8, .crit = 0.05, .evasion = 0.05, .heal = 14}},
    {"head8", "special_heal_30", "special", 3, 0, 1, "", {10, 10, 10, 3}, "head", 7, 2, {.attack_bonus = 0.02}},
    {"head9", "passive", "special", 3, -1, 3, "head8", {12, 12, 12, 4}, "head", 8, 0, {.attack_bonus = 0.06}},
    {"head10", "special_heal_50", "special", 4, 0, 5, "head9, arm9", {14, 14, 14, 5}, "head", 9, 4, {.attack_bonus = 0.03}},
    {"head11", "passive", "special", 4, 1, 7, "leg8", {15, 15, 15, 6}, "head", 10, 0, {.attack_bonus = 0.08}},
    {"head12", "special_heal_100", "special", 4, 1, 9, "head11", {16, 16, 16, 7}, "head", 11, 5, {.attack_bonus = 0.04}},
    {"arm8", "special_armstun1", "special", 3, 3, 1, "", {10, 10, 10, 3}, "arm1", 7, 2, {.attack_bonus = 0.03}},
    {"arm9", "passive", "special", 3, 1, 3, "head8, arm8", {12, 12, 12, 4}, "arm1", 8, 0, {.attack_bonus = 0.06}},
    {"leg8", "special_armstun2", "special", 4, 3, 5, "arm9, body8, tail10", {14, 14, 14, 5}, "leg1", 7, 4, {.attack_bonus = 0.02}},
    {"leg9", "passive", "special", 4, 3, 7, "leg8", {15, 15, 15, 6}, "leg1", 8, 0, {.attack_bonus = 0.08}},
    {"leg10", "passive", "special", 4, 3, 9, "leg9", {16, 16, 16, 7}, "leg1", 9, 0, {.attack_bonus = 0.1}},
    {"leg11", "special_buffdefbuffatt_30", "special", 3, 6, 1, "", {10, 10, 10, 3}, "leg1", 10, 2, {.attack_bonus = 0.02}},
    {"body8", "passive", "special", 3, 3, 3, "arm8", {12, 12, 12, 4}, "body", 7, 0, {.life_bonus = 0.06}},
    {"body9", "passive", "special", 4, 5, 5, "tail10", {14, 14, 14, 5}, "body", 8, 0, {.life_bonus = 0.07}},
    {"tail8", "passive", "special", 4, 5, 7, "body9", {15, 15, 15, 6}, "tail", 7, 0, {.life_bonus = 0.08}},
    {"tail9", "special_armstun3", "special", 4, 5, 9, "tail8", {16, 16, 16, 7}, "tail", 8, 5, {.life_bonus = 0.03}},
    {"tail10", "passive", "special", 3, 5, 3, "arm8, leg11", {12, 12, 12, 4}, "tail", 9, 0, {.life_bonus = 0.06}},
    {"onbody8", "passive", "special", 3, 7, 3, "leg11", {12, 12, 12, 4}, "in_front_of_all", 7, 0, {.heal_bonus = 0.6}},
    {"onbody9", "special_buffdefbuffatt_50", "special", 4, 7, 5, "onbody8", {14, 14, 14, 5}, "in_front_of_all", 8, 4, {.heal_bonus = 0.03}},
    {"onbody10", "passive", "special", 4, 7, 7, "body9, onbody9", {15, 15, 15, 6}, "in_front_of_all", 9, 0, {.heal_bonus = 0.8}},
    {"onbody11", "special_buffdefbuffatt_80", "special", 4, 7, 9, "onbody10", {16, 16, 16, 7}, "in_front_of_all", 10, 5, {.heal_bonus = 0.04}},
};
// clang-format on

// clang-format off
const char* const keyWords[] = {
    "basic", "sharpTeeth", "scars", "doubleBite", "fast", "strongBite", "look",
    "basic", "longClaws", "bones", "laceratedWounds", "strongArm", "cutting", "fury",
    "basic", "muskuleLegs", "charge", "strongLegs", "chandelle", "rotate", "crushDefence",
    "basic", "stone", "scales", "spike", "adamant", "bleed", "armor",
    "plate", "kseon", "porcupine", "wings", "fleas", "shield",
    "basic", "dragon", "axe", "skorpion", "fish", "drosera", "skunk",
    "snakes", "horn", "unicorn", "bark", "nimbus", "mace",
    "moon", "babl", "bee", "poison", "bats", "fire",
    "whitewolf", "panda", "doberman", "eagle", "crok",
    "dragon", "enot", "keguroo", "enot", "skarabei",
    "tukan", "snowwolf", "ternovaya", "monkey", "tukan",
    "unicorn", "dragonwings", "dinamit", "panda", "pegasus",
};
// clang-format on

constexpr std::size_t normalRows = 53;

// Built at the first call of the run and shared by every dog.
const std::vector<GeneTableRow>& dogGenes() {
  // The lambda is the initialiser of the static, which lets the table be adjusted while it is
  // still a local vector and leaves it const afterwards. The language runs it once even when
  // several threads make the first call together, the others waiting until it is done. If building
  // throws, the static stays uninitialised and the next call tries again, so a half-built table is
  // never returned. Later calls go straight to the return below.
  static const std::vector<GeneTableRow> table = [] {
    // The split goes by position, not by the "special" text in a row: first(normalRows) takes
    // indexes 0 to 52, head1 to above7, and subspan(normalRows) takes 53 to 72, head8 to onbody11.
    // A normal gene added before head8 therefore needs normalRows raised to 54; with 53 left in
    // place, above7 would slide to index 53 and open the special part. keyWords is passed whole
    // for both parts, so a new row also calls for a new word to keep the two counts equal.
    // normalRows may not exceed the number of rows, which both span calls require.
    std::vector<GeneTableRow> genes =
        buildGeneTable("dog", std::span(rows).first(normalRows), std::span(rows).subspan(normalRows), keyWords);
    // The first lab visit's tutorial mutates head2 for free: a new player owns no gems.
    genes[1].justAdded = true;
    // The flag above is set by index, 1 being head2 as the second row, so a gene inserted or moved
    // ahead of head2 would hand the flag to a different gene. Any further change to single genes
    // belongs before this return as well, because the finished table can only be read. The local
    // vector is moved or built in place, so returning it by value does not copy the genes.
    return genes;
  }();
  // Handing out a reference avoids a copy of the 73 genes at this point, and it stays valid until
  // statics are destroyed at program exit. The registry makes a DogCreature for its "dog" row and
  // another for "enemydog", and both are given this same table. Nothing that belongs to a single
  // dog may therefore be written into it, for instance by casting the const away: the change would
  // reach the other dog and whichever is made later in the run.
  return table;
}

} // namespace

// The two stat blocks are separate arguments that hold equal values, so a change to one does not
// carry over to the other. The designated initialisers must keep the order in which CreatureStats
// declares its fields, crit first and life last, or the code does not compile. dogGenes() is
// evaluated as an argument, so the gene table is complete before the base constructor starts. The
// "enemydog" registry row runs this constructor too, so that object also carries the id "dog" and
// not its row name.
DogCreature::DogCreature(engine::Random& random)
    : PlayableCreature(random, "dog",
                       {.crit = 0.01, .attack = 0, .defence = 1, .heal = 0, .evasion = 0.01, .life = 100},
                       {.crit = 0.01, .attack = 0, .defence = 1, .heal = 0, .evasion = 0.01, .life = 100}, dogGenes()) {
}
