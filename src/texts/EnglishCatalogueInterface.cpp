/*
 * Holds the interface texts as eight static arrays of key and English text, which
 * addInterfaceTexts copies into the catalogue through addEntry. The arrays only sort the source:
 * the table itself is flat, so a key has to be unique across all eight and across the other groups
 * that fill the same table. A repeated key throws while the catalogue is being built. Texts are
 * found by their exact key, so a wording can change here alone, while a renamed key has to change
 * wherever it is asked for.
 */
#include "texts/EnglishCatalogueParts.h"

#include <string>
#include <utility>

namespace {

using Entry = std::pair<const char*, const char*>;

// The genes window asks for two of these: chooseCategory shows tut_clickGene after a tab is
// chosen, and selectGene shows tut_clickMutate once a gene is picked. tut_clickNew has the same
// wording as tut_clickGene, and tut_firstBattle_useRefresh the same as refreshbtn_txt in the
// battle group; they are separate entries, so a change to one does not reach its twin.
const Entry tutorial[] = {
    {"tut_text", "Tutorial"},
    {"tut_textLab", " "},
    {"tut_comixText1", "Create your own mutant!"},
    {"tut_comixText2", "Battle other monsters!"},
    {"tut_comixText3", "Win all the cups!"},
    {"tut_comixText4", "Go and tap the battle button!"},
    {"tut_firstBattle_useButton", "Tap a skill icon to use it. Hold the icon to see the skill's details."},
    {"tut_firstBattle_useRefresh", "You can refresh all skills by tapping this button.\nCost 3 mana"},
    {"tut_lowHp_clickShop", "Your life is running low! Tap the shop to buy healing."},
    {"tut_slot_clickShop", "Get an extra skill slot in the shop to keep more skills at hand."},
    {"tut_youCanRefresh", "No good skills? Tap the refresh button to get new ones."},
    {"tut_selectTournament", "Pick an open tournament. The open ones are marked in yellow."},
    {"tut_clickLab", "New mutations are waiting for you. Tap the lab!"},
    {"tut_pvp", "Try the PvP mode and test your mutant against other players!"},
    {"tut_challenges", "Challenges are open! Beat them to climb the ranks."},
    {"tut_clickGenes", "You have a new gene! Tap the genes button."},
    {"tut_clickNew", "Tap a gene to see its description and what its mutation needs."},
    {"tut_clickGene", "Tap a gene to see its description and what its mutation needs."},
    {"tut_clickMutate", "Tap the mutate button to add the gene to your mutant."},
    {"tut_clickPlay", "Your mutant is ready to fight! Tap play to choose a tournament."},
    {"tut_clickSupport", "Now open the support section of the gene tree."},
    {"tut_changeLook", "Tap a gene you own to change the way your mutant looks."},
    {"tut_stimpack_clickShop", "Get the Needles Booster in the shop: it reflects damage in your fights."},
    {"tut_upgradeGene", "You can now upgrade your genes up to level 3 to make them stronger."},
    {"tut_clickBuyAndUseHeal", "Tap buy and use: healing restores your life at once."},
    {"tut_clickUseHeal", "Tap use: healing restores your life at once."},
    {"tut_clickBuyAndUse", "Tap buy and use: the new skill slot works at once."},
    {"tut_clickUse", "Here is a free battery! Tap use to restore your energy."},
    {"tut_clickYes", "Tap YES to get more energy in the shop."},
    {"rate1", "\nAre you enjoying Korvaxa 2?"},
    {"rate2", "\nWould you like to rate the game?"},
};

// setupGeneInBottle puts one of the first five texts into the panel's single cost line, so each
// has to make sense alone. levelRestriction ends at its colon because the code adds a space and
// the level itself: level 5 reads "higher level required: 5".
const Entry lab[] = {
    {"freeMutation", "free mutation!"},
    {"mutationCost", "mutation cost:"},
    {"upgradeCost", "upgrade cost:"},
    {"mutationComplete", "mutation complete!"},
    {"levelRestriction", "higher level required:"},
    {"freeGene", "free gene"},
    {"freeGenes", "free genes"},
    {"lvl_monitor_txt", "LVL:"},
    {"life_monitor_txt", "LIFE:"},
    {"attack_monitor_txt", "ATTACK:"},
    {"defence_monitor_txt", "DEFENSE:"},
    {"crit_monitor_txt", "CRIT:"},
    {"evasion_monitor_txt", "EVASION:"},
    {"heal_monitor_txt", "HEAL:"},
};

// Some words come twice under related keys: attack is the capital "ATTACK" while attack_txt is the
// label "Attack", and heal and heal_txt differ likewise. The suffix does not promise a label,
// though, as refreshbtn_txt is a whole explanation.
const Entry battle[] = {
    {"your_turn", "YOUR TURN"}, {"blocked", "BLOCKED"},
    {"evaded", "EVADED"},       {"stun", "STUN!"},
    {"crit", "CRIT!"},          {"attack", "ATTACK"},
    {"special", "SPECIAL"},     {"heal", "HEALING"},
    {"refreshbtn", "REFRESH"},  {"refreshbtn_txt", "You can refresh all skills by tapping this button.\nCost 3 mana"},
    {"lvl_txt", "Level"},       {"attack_txt", "Attack"},
    {"defence_txt", "Defense"}, {"crit_txt", "Crit chance"},
    {"evasion_txt", "Evasion"}, {"heal_txt", "Healing"},
    {"spike_txt", "Repulse"},
};

// An item's title sits under its id and its description under the same id with _desc, so the two
// are added or renamed together. Percentages, move counts and limits are plain text, not computed
// from game values; when a rule changes, its sentence has to be edited by hand.
const Entry shop[] = {
    {"ui_defbuff", "Defensive Stand"},
    {"ui_defbuff_desc", "Significantly increases defense (+60% defense) for 3 moves."},
    {"ui_heal", "Healing"},
    {"ui_heal_desc", "Heals wounds for 20-30% of your maximum health."},
    {"ui_cure", "Cleansing"},
    {"ui_cure_desc", "Immediately removes all negative effects."},
    {"ui_curse", "Poisoning"},
    {"ui_curse_desc", "Poisons an enemy for 3 moves. (75% from attack, but no more than 150)"},
    {"ui_bersbuff", "Berserk"},
    {"ui_bersbuff_desc", "Berserk effect for 2 moves, +125% attack, but -100% defense."},
    {"ui_random_skills", "Replacement"},
    {"ui_random_skills_desc", "The cost of skills refresh for this move will be 0 mana."},
    {"ui_slotrand", "Skill Slot"},
    {"ui_slotrand_desc", "Adds one additional slot for skills selection."},
    {"ui_moreenergy", "More Energy"},
    {"ui_moreenergy_desc", "Increases maximum energy resource by 20."},
    {"ui_stimpack", "Needles Booster"},
    {"ui_stimpack_desc", "Reflects 70% of damage for 4 moves at the beginning of the fight. Valid 10 times."},
    {"ui_battery", "Battery"},
    {"ui_battery_desc", "Immediately restores 100 energy."},
    {"noenergy", "Not enough energy!\nMove to the shop?"},
    {"nomoneyNoShop", "Not enough gold!"},
    {"nogemsNoShop", "Not enough resources!"},
    {"nosave", "The saved game could not be read."},
    {"saveFailed", "Progress could not be saved. Check the free space and the game's data folder."},
};

// Line breaks are placed by hand, as in "SELECT\nYOUR ANIMAL", so a longer wording may need its
// break moved. btn_tolab and btn_tolabmap carry the same caption under two keys and can be changed
// separately.
const Entry settingsAndButtons[] = {
    {"effects_text", "Effects"},
    {"effects_explain", "(Affects FPS rate)"},
    {"prefight_text", "Animation\nbefore battle"},
    {"btn_play", "PLAY"},
    {"btn_about", "ABOUT"},
    {"btn_continue", "CONTINUE"},
    {"btn_back", "BACK"},
    {"btn_shop", "SHOP"},
    {"btn_genes", "GENES"},
    {"btn_selectyouranimal", "SELECT\nYOUR ANIMAL"},
    {"btn_mutate", "MUTATE"},
    {"btn_upgrade", "UPGRADE"},
    {"btn_tomenu", "TO MENU"},
    {"btn_tolab", "TO LAB"},
    {"btn_tolabmap", "TO LAB"},
    {"btn_backtomap", "TO MAP"},
    {"btn_tobattle", "TO BATTLE"},
};

// Basic skills have a _name and a _txt entry each. A special skill has one title for its three
// strengths, under the bare id, and one _txt per strength: special_heal goes with
// special_heal_30_txt, special_heal_50_txt and special_heal_100_txt. In all three special families
// the texts state costs of 2, 4 and 5 mana, again as fixed wording.
const Entry skills[] = {
    {"basic_teeth_name", "Bite"},
    {"basic_teeth_txt", "Teeth double bite, inflicts small damage.\nCost: 1 mana"},
    {"basic_arm_name", "Paw Kick"},
    {"basic_arm_txt", "Small damage from claws.\nCost: 1 mana"},
    {"basic_leg_name", "Jump Kick"},
    {"basic_leg_txt", "Small damage from hind legs.\nCost: 1 mana"},
    {"basic_heal_name", "Basic Healing"},
    {"basic_heal_txt", "Weak immediate healing.\nCost: 1 mana"},
    {"basic_healbuff_name", "Healing Effect"},
    {"basic_healbuff_txt", "Healing boost effect for 3 moves.\nCost: 1 mana"},
    {"basic_attbuff_name", "Increased Attack"},
    {"basic_attbuff_txt", "Increases attack effect by 50% for 3 moves.\nCost: 1 mana"},
    {"basic_defbuff_name", "Increased defense"},
    {"basic_defbuff_txt", "Increases defense effect by 30% for 3 moves.\nCost: 1 mana"},
    {"basic_armstun_name", "Stunning Kick"},
    {"basic_armstun_txt", "Front paws kick, low damage + stun.\nCost: 2 mana"},
    {"basic_teethheal_name", "Draining HP"},
    {"basic_teethheal_txt", "Teeth bite inflicts low damage and heals wounds.\nCost: 2 mana"},
    {"special_heal", "Special Healing"},
    {"special_heal_30_txt", "Instantly heals 30% of lives.\nCost: 2 mana"},
    {"special_heal_50_txt", "Instantly heals 50% of lives.\nCost: 4 mana"},
    {"special_heal_100_txt", "Instantly heals 100% of lives.\nCost: 5 mana"},
    {"special_armstun", "Stun"},
    {"special_armstun1_txt", "Average damage + stun.\nCost: 2 mana"},
    {"special_armstun2_txt", "Strong damage + stun.\nCost: 4 mana"},
    {"special_armstun3_txt", "Massive damage + stun.\nCost: 5 mana"},
    {"special_buffdefbuffatt", "Universal Enchancement"},
    {"special_buffdefbuffatt_30_txt", "Increased defense and attack by 30% for 2 moves.\nCost: 2 mana"},
    {"special_buffdefbuffatt_50_txt", "Increased defense and attack by 50% for 2 moves.\nCost: 4 mana"},
    {"special_buffdefbuffatt_80_txt", "Increased defense and attack by 80% for 2 moves.\nCost: 5 mana"},
};

// Each animal has a _name and an _info entry. The animals' gene texts go into the same table, so
// their keys must not repeat these.
const Entry creatures[] = {
    {"dog_name", "Dog"},       {"dog_info", "Loyal and tough, the dog bites hard and never backs down."},
    {"cat_name", "Cat"},       {"cat_info", "Quick and sly, the cat strikes true and slips past blows."},
    {"rat_name", "Rat"},       {"rat_info", "Hardy and greedy, the rat takes a beating and bites back."},
    {"turtle_name", "Turtle"}, {"turtle_info", "Slow but sturdy, the turtle hides in its shell and outlasts all."},
};

// Short states of an online match, from searching to an opponent found, with two general fallbacks
// at the end.
const Entry online[] = {
    {"searchingPvp", "Searching PVP..."},
    {"connected", "Connected to server..."},
    {"cantconnect", "Can't connect. Try again..."},
    {"joining", "Joining a Game..."},
    {"searching", "Searching for Opponent..."},
    {"opponentFound", "Opponent Found!"},
    {"blankText", " "},
    {"noText", "no text"},
};

} // namespace

void addInterfaceTexts(TextTable& table) {
  // The spans let arrays of different lengths share one loop without copying them. A new array has
  // no effect until it is listed here.
  for (const auto& group :
       {std::span<const Entry>(tutorial), std::span<const Entry>(lab), std::span<const Entry>(battle),
        std::span<const Entry>(shop), std::span<const Entry>(settingsAndButtons), std::span<const Entry>(skills),
        std::span<const Entry>(creatures), std::span<const Entry>(online)}) {
    for (const auto& [key, english] : group) {
      // Made a std::string explicitly, since a TextValue can also hold a WordPair, as gene names
      // do.
      addEntry(table, key, std::string(english));
    }
  }
}
