/*
 * Holds the constant gene table that the rat and turtle tables start from and hands it out as a
 * read-only view. Row order is part of its meaning: both creatures swap actions by zero-based
 * position, where 5 is head6, 13 is arm7 and 20 is leg7, and the rat changes passives the same
 * way. Their own special rows follow from position 53. A row inserted, removed or moved here
 * shifts the positions after it, so the change lists and word lists of those creatures have to
 * move with it.
 */
#include "model/creatures/NormalGenes.h"

namespace {

// clang-format off
const GeneRow rows[] = {
    {"head1", "passive", "attack", 0, -1, 1, "", {1, 1, 1, 0}, "head", 0, 0, {.attack = 5}},
    {"head2", "lvl1_head_strong", "attack", 1, 4, 1, "", {3, 0, 1, 0}, "head", 1, 2, {.attack = 2}},
    {"head3", "lvl2_head_hitpoison", "attack", 2, 3, 3, "arm2, head2", {4, 2, 0, 0}, "head", 2, 3, {.attack = 3}},
    {"head4", "lvl3_head_hitx2", "attack", 3, 3, 5, "head3", {5, 2, 2, 1}, "head", 3, 4, {.attack = 5, .crit = 0.01}},
    {"head5", "passive", "attack", 4, 3, 7, "head4", {9, 1, 3, 1}, "head", 4, 0, {.attack = 16, .crit = 0.05}},
    {"head6", "ult_cat_head", "attack", 5, 4, 9, "head5, head7", {17, 0, 0, 2}, "head", 5, 6, {.attack = 10, .crit = 0.02, .evasion = 0.03}},
    {"head7", "lvl4_head_hitcritbuff", "attack", 4, 5, 7, "arm5", {9, 3, 1, 1}, "head", 6, 5, {.attack = 10, .crit = 0.03}},
    {"arm1", "passive", "attack", 0, -1, 3, "head1", {1, 1, 1, 0}, "arm1", 0, 0, {.attack = 2}},
    {"arm2", "lvl1_arm_strong", "attack", 1, 2, 1, "", {3, 1, 0, 0}, "arm1", 1, 2, {.attack = 2}},
    {"arm3", "passive", "attack", 2, 1, 3, "arm2, arm1", {4, 1, 1, 0}, "arm1", 2, 0, {.attack = 3, .crit = 0.01}},
    {"arm4", "lvl3_arm_hitpoison", "attack", 3, 1, 5, "arm3", {6, 2, 1, 0}, "arm1", 3, 4, {.attack = 4, .crit = 0.01}},
    {"arm5", "passive", "attack", 3, 5, 5, "leg4", {6, 1, 2, 1}, "arm1", 4, 0, {.attack = 8, .crit = 0.02, .evasion = 0.02}},
    {"arm6", "lvl4_arm_hitx2poison", "attack", 4, 1, 7, "arm4", {9, 2, 2, 1}, "arm1", 5, 5, {.attack = 10, .crit = 0.02}},
    {"arm7", "ult_cat_arm", "attack", 5, 2, 9, "arm6", {15, 3, 3, 2}, "arm1", 6, 6, {.attack = 10, .crit = 0.02}},
    {"leg1", "passive", "attack", 0, -1, 5, "arm1", {1, 1, 1, 0}, "leg1", 0, 0, {.attack = 2}},
    {"leg2", "passive", "attack", 1, 6, 1, "", {2, 1, 1, 0}, "leg1", 1, 0, {.attack = 3}},
    {"leg3", "lvl2_leg_hitx2poison", "attack", 2, 7, 3, "leg2", {4, 0, 2, 0}, "leg1", 2, 3, {.attack = 3}},
    {"leg4", "passive", "attack", 2, 5, 3, "head2, leg2", {4, 1, 0, 0}, "leg1", 3, 0, {.attack = 5, .crit = 0.01}},
    {"leg5", "passive", "attack", 4, 7, 7, "leg6", {8, 3, 3, 1}, "leg1", 4, 0, {.attack = 16, .crit = 0.04}},
    {"leg6", "lvl3_leg_hitstun", "attack", 3, 7, 5, "leg3", {4, 3, 3, 0}, "leg1", 5, 4, {.attack = 5, .crit = 0.01}},
    {"leg7", "ult_cat_leg", "attack", 5, 6, 9, "leg5", {16, 2, 3, 2}, "leg1", 6, 6, {.attack = 10, .crit = 0.05, .evasion = 0.05}},
    {"body1", "passive", "defence", 1, 2, 1, "", {1, 1, 1, 0}, "body", 0, 0, {.defence = 0.02, .life = 8}},
    {"body2", "passive", "defence", 2, 0, 3, "body1", {0, 6, 1, 0}, "body", 1, 0, {.defence = 0.02, .evasion = 0.03, .life = 35}},
    {"body3", "passive", "defence", 2, 4, 3, "body1", {1, 5, 1, 0}, "body", 2, 0, {.defence = 0.01, .evasion = 0.02, .life = 35}},
    {"body4", "lvl2_buffevasion", "defence", 2, 2, 3, "body1", {1, 6, 0, 0}, "body", 3, 3, {.evasion = 0.03, .life = 30}},
    {"body5", "lvl3_buffdefstun", "defence", 3, 3, 5, "body3", {1, 8, 1, 1}, "body", 4, 4, {.defence = 0.02, .evasion = 0.03, .life = 45}},
    {"body6", "lvl4_buffspikeheal", "defence", 4, 5, 7, "onbody2", {1, 9, 1, 1}, "body", 5, 5, {.defence = 0.03, .evasion = 0.04, .life = 50}},
    {"body7", "buffultshield", "defence", 5, 3, 9, "onbody5, body6", {2, 15, 2, 3}, "body", 6, 6, {.defence = 0.03, .evasion = 0.04, .life = 50}},
    {"onbody2", "passive", "defence", 3, 6, 5, "onbody3", {2, 6, 2, 0}, "in_front_of_all", 1, 0, {.defence = 0.03, .evasion = 0.04, .life = 40}},
    {"onbody3", "lvl1_buffdef", "defence", 1, 6, 1, "", {0, 4, 0, 0}, "in_front_of_all", 2, 2, {.defence = 0.02, .evasion = 0.02, .life = 24}},
    {"onbody4", "lvl3_buffevasionstun", "defence", 3, 1, 5, "body2, body4", {1, 8, 1, 0}, "in_front_of_all", 3, 4, {.defence = 0.03, .evasion = 0.03, .life = 35}},
    {"onbody5", "lvl4_healstun", "defence", 4, 2, 7, "onbody4, body5", {0, 10, 0, 1}, "in_front_of_all", 4, 5, {.defence = 0.03, .evasion = 0.03, .life = 50}},
    {"onbody6", "passive", "defence", 4, 7, 7, "onbody2", {1, 9, 1, 1}, "in_front_of_all", 5, 0, {.defence = 0.03, .evasion = 0.05, .life = 55}},
    {"onbody7", "buffultspikepoison", "defence", 5, 6, 9, "body6, onbody6", {1, 15, 3, 3}, "in_front_of_all", 6, 6, {.defence = 0.03, .evasion = 0.04, .life = 55}},
    {"tail1", "passive", "support", 1, 1, 1, "", {1, 1, 1, 0}, "tail", 0, 0, {.heal = 10}},
    {"tail2", "lvl2_buffatt", "support", 2, 1, 3, "tail1", {0, 1, 4, 0}, "tail", 1, 3, {.heal = 10}},
    {"tail3", "lvl3_poison", "support", 3, -1, 5, "tail5", {1, 1, 6, 0}, "tail", 2, 4, {.heal = 12}},
    {"tail4", "passive", "support", 3, 1, 5, "tail2", {2, 1, 6, 1}, "tail", 3, 0, {.heal = 12}},
    {"tail5", "passive", "support", 2, -1, 3, "tail1", {1, 0, 4, 0}, "tail", 4, 0, {.heal = 15}},
    {"tail6", "lvl4_buffcritpoison", "support", 4, 1, 7, "tail3, tail4", {2, 2, 9, 1}, "tail", 5, 5, {.heal = 12}},
    {"tail7", "buffultattstunfire", "support", 5, 2, 9, "tail6, above2", {2, 3, 15, 2}, "tail", 6, 6, {.heal = 15}},
    {"onhead2", "lvl3_buffcrit", "support", 3, 5, 5, "onhead4", {0, 0, 7, 0}, "on_head", 1, 4, {.heal = 10}},
    {"onhead3", "lvl1_heal", "support", 1, 4, 1, "", {0, 0, 3, 0}, "on_head", 2, 2, {.heal = 8}},
    {"onhead4", "lvl2_buffheal", "support", 2, 5, 3, "onhead3", {0, 0, 5, 0}, "on_head", 3, 3, {.heal = 10}},
    {"onhead5", "passive", "support", 2, 3, 3, "tail1, onhead3", {0, 0, 5, 0}, "on_head", 4, 0, {.heal = 20}},
    {"onhead6", "lvl3_heal", "support", 3, 3, 5, "onhead5", {2, 2, 5, 1}, "on_head", 5, 4, {.heal = 12}},
    {"onhead7", "buffultheallight", "support", 5, 4, 9, "above2, above5", {3, 2, 15, 2}, "on_head", 6, 6, {.heal = 10}},
    {"above2", "passive", "support", 4, 3, 7, "onhead6", {2, 1, 9, 1}, "above_of_all", 1, 0, {.heal = 30}},
    {"above3", "passive", "support", 2, 7, 3, "above4", {0, 1, 4, 0}, "above_of_all", 2, 0, {.heal = 16}},
    {"above4", "lvl1_poison", "support", 1, 7, 1, "", {0, 1, 3, 0}, "above_of_all", 3, 2, {.heal = 12}},
    {"above5", "lvl4_buffcritheal", "support", 4, 5, 7, "onhead2", {0, 0, 11, 1}, "above_of_all", 4, 5, {.heal = 22}},
    {"above6", "passive", "support", 4, 7, 7, "above3", {3, 3, 8, 1}, "above_of_all", 5, 0, {.heal = 33}},
    {"above7", "ultpoisonhealjelly", "support", 5, 6, 9, "above5, above6", {2, 2, 16, 2}, "above_of_all", 6, 6, {.heal = 16}},
};
// clang-format on

} // namespace

// PlayableCreature::calculateStats reads the passives of enabled genes. A defence figure is taken
// off the stat: with all the defence genes here enabled the figures add up to 0.30, so a base of 1
// falls to 0.70. Attack, heal and life figures are flat amounts, added before the percentage
// factors of the special genes multiply the total. A passive not named in a row's braces keeps its
// default. Rows whose action is "passive" stay out of the pool built by returnEnabledActiveSkills,
// though their figures still count towards the stats.
std::span<const GeneRow> normalGenes() {
  // The span takes its length from the array's type, so there is no count to keep in step when a
  // row is added. No rows are copied, and the array has static storage, so the view stays valid
  // after the return. Prerequisites are ids in one comma-separated string and may name a row
  // further down: head3 at position 2 needs arm2 at position 8, so code that resolves them in one
  // pass cannot rely on having met the needed row. The onbody, onhead and above ids start at 2,
  // with frame 1, so frame 0 of those parts has no gene here.
  return rows;
}
