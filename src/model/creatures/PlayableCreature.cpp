/*
 * Derives a mutant's stats, name and look from its own copy of the gene table. The stat fields are
 * stored results: a level gained or a gene enabled shows in them only after the next
 * calculateStats, which starts again from the base stats. Both naming methods choose a set of
 * genes and leave the words to one shared routine, which advances the creature's random source
 * even for a name that is not stored. Both look setters end by copying the near limbs to the far
 * ones.
 */
#include "model/creatures/PlayableCreature.h"

#include "model/creatures/Int32.h"
#include "model/creatures/LibrarySource.h"
#include "texts/Text.h"

#include <algorithm>
#include <cmath>

namespace {

const WordPair& nameWords(const Gene& gene, const Text& txt) {
  return txt.words(gene.gene.name + "_name");
}

void append(std::vector<std::string>& to, const std::vector<std::string>& words) {
  to.insert(to.end(), words.begin(), words.end());
}

// floor(r * length): a word that stands several times in the list is that much more likely.
const std::string& pick(const std::vector<std::string>& words, engine::Random& random) {
  return words[static_cast<std::size_t>(std::floor(random.next() * static_cast<double>(words.size())))];
}

} // namespace

PlayableCreature::PlayableCreature(engine::Random& random, std::string id, const CreatureStats& initial,
                                   const CreatureStats& basicStats, const std::vector<GeneTableRow>& genes)
    : Creature(random, id), creatureId(std::move(id)), life(toInt32(initial.life)), crit(initial.crit),
      attack(initial.attack), defence(initial.defence), heal(initial.heal), evasion(initial.evasion),
      look(startingLook()), skills(genes.begin(), genes.end()), random_(random), basicStats(basicStats) {}

void PlayableCreature::onLibraryLoaded(std::shared_ptr<zembra::Library> library) {
  // A name already present is kept, so a later library load does not rename the creature.
  if (creatureName.empty())
    generateName(source().text());
  Creature::onLibraryLoaded(std::move(library));
}

void PlayableCreature::calculateStats() {
  crit = basicStats.crit;
  attack = basicStats.attack;
  defence = basicStats.defence;
  heal = basicStats.heal;
  life = toInt32(basicStats.life);
  evasion = basicStats.evasion;
  double attackFactor = 1;
  double healFactor = 1;
  double lifeFactor = 1;
  for (const Gene& gene : skills) {
    if (!gene.enabled)
      continue;
    const GenePassive& passive = gene.passive;
    crit += passive.crit;
    attack += passive.attack;
    // Defence counts downwards: a base of 1 with a 0.02 gene gives 0.98.
    defence -= passive.defence;
    heal += passive.heal;
    life = toInt32(life + passive.life);
    evasion += passive.evasion;
    if (gene.upgrade > 0) {
      // A level 4 gene with upgrade 2 adds 5 * 2 = 10 attack or heal, or 50 life if it is a
      // defence gene. Special genes match no branch, so their upgrades change no stat here.
      const double perTier = gene.level + 1.0;
      if (gene.type == "attack")
        attack += perTier * gene.upgrade;
      else if (gene.type == "defence")
        life = toInt32(life + perTier * 5 * gene.upgrade);
      else if (gene.type == "support")
        heal += perTier * gene.upgrade;
    }
    // Bonuses add up before they multiply: 0.02 and 0.06 give a factor of 1.08, applied below to
    // the whole total with genes, upgrades and level included.
    attackFactor += passive.attack_bonus;
    healFactor += passive.heal_bonus;
    lifeFactor += passive.life_bonus;
  }
  if (level >= 1) {
    // The sums of floor(i / 2) and of 2i for i = 1 .. level.
    const std::int64_t n = level;
    // Integer division gives the sum directly: at level 5, 25 / 4 = 6 equals 0 + 1 + 1 + 2 + 2,
    // and life gains 5 * 6 = 30.
    attack += static_cast<double>(n * n / 4);
    life = toInt32(life + static_cast<double>(n * (n + 1)));
  }
  attack = std::floor(attack * attackFactor);
  heal = std::floor(heal * healFactor);
  life = toInt32(std::floor(life * lifeFactor));
}

std::string PlayableCreature::generateName(const Text& txt) {
  std::vector<const Gene*> worn;
  for (const Gene& gene : skills) {
    const bool isWorn = std::any_of(look.begin(), look.end(), [&](const LookPart& part) {
      return part.name == gene.look.name && part.frame == gene.look.frame;
    });
    if (gene.enabled && isWorn)
      worn.push_back(&gene);
  }
  creatureName = nameFrom(worn, txt);
  return creatureName;
}

std::string PlayableCreature::returnGenerateNameFromSkillsNoArray(const std::vector<int>& skA, const Text& txt) const {
  std::vector<const Gene*> chosen;
  // Walking the table rather than skA counts a repeated position once and ignores one outside the
  // table.
  for (std::size_t row = 0; row < skills.size(); ++row)
    if (std::find(skA.begin(), skA.end(), static_cast<int>(row)) != skA.end())
      chosen.push_back(&skills[row]);
  return nameFrom(chosen, txt);
}

// Translation tables may hold a base head pair with an empty list; the name then goes without that word
// instead of indexing an empty list.
std::string PlayableCreature::nameFrom(const std::vector<const Gene*>& genes, const Text& txt) const {
  std::vector<std::string> first;
  std::vector<std::string> second;
  for (const Gene* gene : genes) {
    if (gene->id == "head1")
      continue;
    const WordPair& words = nameWords(*gene, txt);
    append(first, words[0]);
    append(second, words[1]);
  }
  const WordPair& head = nameWords(skills.front(), txt);
  for (const std::string& word : head[0])
    if (random_.next() > 0.7)
      first.push_back(word);
  for (const std::string& word : head[1])
    if (random_.next() > 0.7)
      second.push_back(word);
  // The fallback word costs one draw here, and the final pick draws again even from this one-word
  // list.
  if (first.empty() && !head[0].empty())
    first.push_back(pick(head[0], random_));
  if (second.empty() && !head[1].empty())
    second.push_back(pick(head[1], random_));
  std::string name;
  if (!first.empty())
    name = pick(first, random_);
  if (!second.empty())
    name += (name.empty() ? "" : " ") + pick(second, random_);
  return name;
}

void PlayableCreature::changeLook(const std::string& name, int frame) {
  for (LookPart& part : look)
    if (part.name == name)
      part.frame = frame;
  copyNearLimbs();
}

void PlayableCreature::addExp(std::int32_t howMuch) {
  exp = toInt32(static_cast<double>(exp) + howMuch);
  // Level 1 needs 100, level 2 needs 300 and level 3 needs 600. Gaining 450 from zero at level 1
  // leads to level 2 with 350 left over; that surplus waits for the next call although it already
  // passes 300.
  const double threshold = static_cast<double>(level) * ((static_cast<double>(level) - 1) * 50 + 100);
  if (exp >= threshold) {
    exp = toInt32(exp - threshold);
    level = toInt32(level + 1.0);
  }
}

// An upgrade of 2 puts the gene in three times, so a uniform draw from the pool favours it. The
// pointers lead into skills and become invalid when that vector reallocates.
std::vector<Gene*> PlayableCreature::returnEnabledActiveSkills() {
  std::vector<Gene*> pool;
  for (Gene& gene : skills)
    if (gene.enabled && gene.action_type != "passive")
      pool.insert(pool.end(), 1 + std::max(gene.upgrade, 0), &gene);
  return pool;
}

Gene* PlayableCreature::returnSkillById(const std::string& id) {
  for (Gene& gene : skills)
    if (gene.id == id)
      return &gene;
  return nullptr;
}

void PlayableCreature::setupLook(const std::vector<LookPart>& looktmp) {
  for (std::size_t i = 0; i < std::min(looktmp.size(), look.size()); ++i)
    look[i].frame = looktmp[i].frame;
  copyNearLimbs();
}

// "leg2" and "arm2" always show the frames of "leg1" and "arm1". A look restored whole from a save may be
// short; it then keeps what it has.
void PlayableCreature::copyNearLimbs() {
  if (look.size() < 6)
    return;
  look[4].frame = look[0].frame;
  look[5].frame = look[1].frame;
}

// Leaves basicStats alone, so a later calculateStats replaces everything copied here except the
// level.
void PlayableCreature::setupStats(const CreatureStats& stats, std::int32_t level) {
  life = toInt32(stats.life);
  crit = stats.crit;
  attack = stats.attack;
  defence = stats.defence;
  heal = stats.heal;
  evasion = stats.evasion;
  if (level != -1)
    this->level = level;
}
