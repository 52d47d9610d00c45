/*
 * Runs the mod challenge on the record in `vars_`, which state() hands out to the other methods.
 * create() fills it with look, genes, name and life; playTicket() derives the next fight from the
 * wins; resurrect() and startNewFiveAfterFifth() rewrite the five-slot track. A base animal has to
 * be drawn and genes stored before exists() is true.
 */
#include "model/creatures/ModChallenge.h"

#include "engine/core/Random.h"
#include "model/creatures/EnemyCreatures.h"
#include "model/creatures/ModChallengeStats.h"

#include <cmath>
#include <stdexcept>

namespace {

// Slot values: -1 not yet open, 0 open for the next fight, 1 lost, 2 won.
constexpr std::array<int, 5> kNewFive = {0, -1, -1, -1, -1};

int uniform(engine::Random& random, int count) {
  return static_cast<int>(std::floor(random.next() * count));
}

} // namespace

ModChallenge::ModChallenge(GameVars& vars, std::function<void()> save) : vars_(vars), save_(std::move(save)) {}

ModChallengeState& ModChallenge::state() {
  auto& mod = vars_.challenges.mod;
  // Filled on first use, so callers can rely on the reference without testing the optional.
  if (!mod)
    mod.emplace();
  return *mod;
}

bool ModChallenge::exists() {
  return !state().baseCreature.empty() && state().skills.has_value();
}

void ModChallenge::reset() {
  ModChallengeState& mod = state();
  // Copied out first because the whole record is replaced on the next line.
  const int maxwins = mod.maxwins;
  mod = ModChallengeState{};
  mod.maxwins = maxwins;
}

const std::string& ModChallenge::drawBaseCreature(engine::Random& random) {
  state().baseCreature = baseAnimals[static_cast<std::size_t>(uniform(random, baseAnimals.size()))];
  return state().baseCreature;
}

std::vector<LookPart> ModChallenge::mixLook(const PlayableCreature& base, const std::vector<int>& useGenes,
                                            engine::Random& random) {
  std::vector<LookPart> look = startingLook();
  const auto part = [&look](const std::string& name) -> LookPart* {
    for (LookPart& p : look)
      if (p.name == name)
        return &p;
    return nullptr;
  };
  for (int index : useGenes) {
    const Gene& gene = base.skills.at(static_cast<std::size_t>(index));
    LookPart* worn = part(gene.look.name);
    // A gene whose part is not among the ten starting parts adds nothing and uses up no random
    // draw.
    if (!worn)
      continue;
    // The first gene to reach a part takes it without a draw, since the part is still on frame 0;
    // later genes replace it half of the time.
    if (worn->frame == 0 || random.next() > 0.5)
      worn->frame = gene.look.frame;
  }
  for (LookPart& p : look)
    if (p.frame == 0 && random.next() > 0.5)
      p.frame = 1 + uniform(random, 3);
  // Done last, so the far limbs also follow frames that the random fill gave the near ones, and
  // lose any of their own.
  part("leg2")->frame = part("leg1")->frame;
  part("arm2")->frame = part("arm1")->frame;
  return look;
}

void ModChallenge::create(PlayableCreature& base, const std::vector<int>& useGenes, engine::Random& random,
                          const Text& txt) {
  // Tested before the record is touched, so a wrong count leaves the old creature as it was.
  if (useGenes.size() != ModGenePicks::slots)
    throw std::invalid_argument("a mod creature takes eight genes");
  ModChallengeState& mod = state();
  mod.look = mixLook(base, useGenes, random);
  mod.skills = useGenes;
  mod.name = base.returnGenerateNameFromSkillsNoArray(useGenes, txt);
  // applyStats() reads the genes back from the record, so they are stored above first; it also
  // sets the life that the next two lines copy.
  applyStats(base);
  mod.life = base.life;
  mod.maxlife = base.life;
  save_();
}

bool ModChallenge::attackPairPlaced(const ModGenePicks& picks) {
  // The flag makes this succeed once; later calls return false and save nothing.
  if (vars_.tutorial.modchallenge || !picks.filled(0) || !picks.filled(1))
    return false;
  vars_.tutorial.modchallenge = true;
  save_();
  return true;
}

void ModChallenge::applyStats(PlayableCreature& base) {
  base.setupStats(modChallengeStats(base, state().skills.value_or(std::vector<int>{})), -1);
}

// Searches from the end: {2, 1, 0, -1, -1} gives 1, and a fresh track gives -1.
int ModChallenge::lastPlayedSlot(const std::array<int, 5>& winArr) {
  for (int slot = static_cast<int>(winArr.size()) - 1; slot >= 0; --slot)
    if (winArr[static_cast<std::size_t>(slot)] == 1 || winArr[static_cast<std::size_t>(slot)] == 2)
      return slot;
  return -1;
}

bool ModChallenge::startNewFiveAfterFifth() {
  ModChallengeState& mod = state();
  if (lastPlayedSlot(mod.winArr) != 4 || mod.winArr[4] != 2)
    return false;
  mod.winArr = kNewFive;
  save_();
  return true;
}

ResurrectionOutcome ModChallenge::resurrect() {
  if (vars_.money < resurrectionPrice)
    return ResurrectionOutcome::NoMoney;
  vars_.money -= resurrectionPrice;
  ModChallengeState& mod = state();
  ResurrectionOutcome outcome = ResurrectionOutcome::NewFive;
  // Opens the first closed slot: {2, 1, -1, -1, -1} becomes {2, 1, 0, -1, -1}. After a loss in the
  // fifth slot no -1 is left, so the outcome stays NewFive and the track is replaced.
  for (int& slot : mod.winArr)
    if (slot == -1) {
      slot = 0;
      outcome = ResurrectionOutcome::Done;
      break;
    }
  if (outcome == ResurrectionOutcome::NewFive)
    mod.winArr = kNewFive;
  mod.life = mod.maxlife / 2;
  mod.canrise -= 1;
  mod.dead = false;
  save_();
  return outcome;
}

FightTicket ModChallenge::playTicket(const EnemyCreatures& enemies, engine::Random& random) {
  const int wins = state().wins;
  FightTicket ticket;
  ticket.tournament = "mod";
  ticket.challenge = "mod";
  ticket.reward.money = 70 + uniform(random, 30);
  for (int k = 0; k < 3; ++k)
    ticket.reward.gems[static_cast<std::size_t>(k)] = uniform(random, 2);
  // The test for more than 0 is needed because 0 % 4 is also 0; the key comes at 4, 8, 12 wins.
  ticket.reward.key = wins % 4 == 0 && wins > 0;
  const auto& roster = enemies.enemyCreaturesList;
  // With 10 rows the draw is 0 to 7 and the position 1 to 8. Leaving out both ends takes a roster
  // of at least three.
  const auto position = static_cast<std::size_t>(1 + uniform(random, static_cast<int>(roster.size()) - 2));
  ticket.enemy = enemies.returnGeneratedCreature(roster.at(position).id, enemyBaseLevel + wins, random.next());
  return ticket;
}
