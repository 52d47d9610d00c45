/*
 * Deals a won fight's reward chests and grants what they hold, saving with each grant. Dealing
 * shuffles the pool, and opening disarms every chest and passes the chosen one's kind to a grant.
 * The grants call one another: money may add a gene, and a gene falls back to a shop item when
 * none qualifies. The fight must be booked before dealing, which reads the booking, and the
 * FightResults must outlive this object, which changes the player's state through its context.
 */
#include "battle/RewardChests.h"

#include <cmath>

namespace {

// The items a shop-item chest gives, by its draw.
struct ItemRow {
  const char* id;
  // A battery comes alone; the others come 2 to 5 at a time.
  bool counted;
  const char* key;
  const char* frame;
};

// clang-format off
const ItemRow itemRows[] = {
    {"def_buff",      true,  "ui_defbuff",       "0"},
    {"heal",          true,  "ui_heal",          "1"},
    {"cure",          true,  "ui_cure",          "2"},
    {"curse",         true,  "ui_curse",         "3"},
    {"bers_buff",     true,  "ui_bersbuff",      "4"},
    {"random_skills", true,  "ui_random_skills", "slot"},
    {"battery",       false, "ui_battery",       "battery"},
};
// clang-format on

std::size_t draw(engine::Random& random, std::size_t count) {
  // A draw of 0.5 among three gives floor(1.5), index 1. The draw must stay below 1 and the count
  // above 0, or the index falls outside the list.
  return static_cast<std::size_t>(std::floor(random.next() * static_cast<double>(count)));
}

} // namespace

RewardChests::RewardChests(FightResults& results) : results_(results), context_(results.context()) {}

std::vector<std::string> RewardChests::pool(const FightTicket& ticket, bool wasCompleted) {
  if (ticket.tutorial)
    return {"gene"};
  if (ticket.pvp || !ticket.challenge.empty())
    return {"shopItem", "gene", "battery"};
  // Three kinds fill three chests, so two of them hold a shop item, and the money here cannot
  // bring a gene along.
  if (wasCompleted)
    return {"shopItem", "moneyNoGene", "shopItem"};
  return {"shopItem", "money", "gene"};
}

bool RewardChests::eligible(PlayableCreature& creature, const Gene& gene) {
  if (gene.enabled || gene.justAdded || gene.type == "special")
    return false;
  // Genes of level 3 wait for creature level 6 and those of level 4 for level 10; other levels
  // have no such limit.
  if ((gene.level == 3 && creature.level < 6) || (gene.level == 4 && creature.level < 10))
    return false;
  for (const std::string& id : gene.gene.dependence) {
    const Gene* before = creature.returnSkillById(id);
    // A prerequisite id the creature does not have blocks the gene just like one not yet enabled.
    if (!before || !before->enabled)
      return false;
  }
  return true;
}

void RewardChests::deal() {
  if (dealt_)
    return;
  dealt_ = true;
  const FightTicket& ticket = results_.ticket();
  std::vector<std::string> remaining = pool(ticket, results_.booking().wasCompleted);
  const int first = ticket.tutorial ? 1 : 0;
  const int last = ticket.tutorial ? 1 : 2;
  for (int i = first; i <= last; ++i) {
    const std::size_t pick = draw(context_.random, remaining.size());
    chests_.push_back({i, remaining[pick], true, false, {}});
    // Removing the dealt kind makes this a draw without replacement.
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(pick));
  }
}

std::optional<ChestOpening> RewardChests::open(int no, bool rewardedVideoReady) {
  Chest* chest = nullptr;
  for (Chest& each : chests_)
    if (each.no == no && each.armed)
      chest = &each;
  if (!chest)
    return std::nullopt;
  for (Chest& each : chests_)
    each.armed = false;
  chest->opened = true;
  ChestOpening opening;
  // The flag is set when the offer is made, not when the video ends, so a later opening makes
  // none. The tutorial gets no offer but still the longer delay.
  if (!rewardOpenedMore_ && rewardedVideoReady) {
    if (!results_.ticket().tutorial) {
      opening.offerOpenMore = true;
      rewardOpenedMore_ = true;
    }
    opening.labAfter = 3;
  }
  const std::string& kind = chest->reward;
  if (kind == "gene")
    addGeneReward("current", chest->grant);
  else if (kind == "shopItem")
    addShopItemReward(chest->grant);
  else if (kind == "battery")
    addShopItemReward(chest->grant, 6);
  else if (kind == "money")
    addMoneyReward(chest->grant);
  else if (kind == "moneyNoGene")
    addMoneyReward(chest->grant, false);
  return opening;
}

void RewardChests::openMoreComplete() {
  for (Chest& chest : chests_)
    chest.armed = !chest.opened;
}

PlayableCreature* RewardChests::registryCreature(const CreatureEntry& row) const {
  // An availability that was never set counts as not available.
  if (!row.playable || !row.available.value_or(false) || row.name == "turtle")
    return nullptr;
  return dynamic_cast<PlayableCreature*>(row.inst.get());
}

std::vector<RewardChests::Candidate> RewardChests::candidates(const std::string& forWhatCreature) {
  std::vector<Candidate> found;
  auto collect = [&found](PlayableCreature& creature) {
    for (std::size_t i = 0; i < creature.skills.size(); ++i)
      if (eligible(creature, creature.skills[i]))
        found.push_back({&creature, i});
  };
  if (forWhatCreature == "current") {
    collect(context_.player);
    // The search goes on to the other creatures only when the fighter has no eligible gene.
    if (!found.empty())
      return found;
  }
  const bool others = forWhatCreature == "current" || forWhatCreature == "notCurrent";
  for (const CreatureEntry& row : context_.creaturesList)
    if (PlayableCreature* creature = registryCreature(row); creature && !(others && creature == &context_.player))
      collect(*creature);
  return found;
}

bool RewardChests::addGeneReward(const std::string& forWhatCreature, ChestGrant& chest) {
  std::vector<Candidate> found;
  // The tutorial gives the dog's gene at position 1 without asking eligible. The two flags are set
  // before either path below saves, so they are stored with the grant.
  if (results_.ticket().tutorial) {
    for (const CreatureEntry& row : context_.creaturesList)
      if (auto* dog = dynamic_cast<PlayableCreature*>(row.inst.get());
          dog && row.name == "dog" && dog->skills.size() > 1)
        found.push_back({dog, 1});
    context_.gameVars.tutorial.comix = true;
    context_.gameVars.tutorial.firstBattle = true;
  } else {
    found = candidates(forWhatCreature);
  }
  if (found.empty()) {
    addShopItemReward(chest);
    return false;
  }
  const Candidate& pick = found[draw(context_.random, found.size())];
  Gene& gene = pick.creature->skills[pick.position];
  // The mark makes eligible refuse this gene from now on, so a second chest cannot give it again.
  gene.justAdded = true;
  const bool own = pick.creature == &context_.player;
  chest.gene = GeneGrant{pick.creature, pick.position, own ? gene.gene.icon : pick.creature->creatureId, gene.gene.name,
                         gene.gene.desc};
  context_.writeSO();
  return true;
}

void RewardChests::addShopItemReward(ChestGrant& chest, int exactItem) {
  std::size_t r = draw(context_.random, std::size(itemRows));
  // Both draws are made even for an exact item, so each call takes the same number from the random
  // stream. A draw of 0.5 gives floor(4) = 4 items.
  const int count = static_cast<int>(std::floor(context_.random.next() * 4 + 2));
  if (exactItem >= 0 && exactItem < static_cast<int>(std::size(itemRows)))
    r = static_cast<std::size_t>(exactItem);
  const ItemRow& row = itemRows[r];
  const int added = row.counted ? count : 1;
  context_.items[row.id].num += added;
  chest.item = ItemGrant{row.id, added, row.key, row.frame};
  context_.writeSO();
}

void RewardChests::addMoneyReward(ChestGrant& chest, bool canBeGene) {
  const double m = results_.ticket().reward.money;
  // With money 100 and a draw of 0.5 this is floor(100 + 25 + 1) = 126; the last 1 makes even a
  // reward of 0 pay a coin.
  const int coins = static_cast<int>(std::floor(m + context_.random.next() * m / 2 + 1));
  context_.gameVars.money += coins;
  chest.money = true;
  chest.coins = coins;
  // The draw comes before the canBeGene test and is used up either way. About half of the money
  // chests add a gene or its substitute item to the same grant: from the fighter first in a
  // "europe" tournament, otherwise from another creature.
  if (context_.random.next() > 0.5 && canBeGene)
    addGeneReward(results_.ticket().tournament.find("europe") != std::string::npos ? "current" : "notCurrent", chest);
  context_.writeSO();
}
