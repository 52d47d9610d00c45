#pragma once

#include "battle/FightResults.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// A free gene given by a chest: the owning creature's gene at `position` of its table.
struct GeneGrant {
  PlayableCreature* creature = nullptr;
  std::size_t position = 0;
  // The frame of the fighting creature's "genes_icon" movie: the gene's icon when the gene is its own, else
  // the owner's id.
  std::string iconFrame;
  // Tooltip keys.
  std::string name;
  std::string desc;
};

// Battle items or a battery given by a chest.
struct ItemGrant {
  std::string id;
  int count = 0;
  // Tooltip key; the description's is key + "_desc".
  std::string key;
  // The frame of the overlay's "itemIcons" movie: "0" to "4", "slot" or "battery".
  std::string frame;
};

// What an opened chest paid.
struct ChestGrant {
  // Coins of a money chest (shown when `money`).
  bool money = false;
  int coins = 0;
  std::optional<GeneGrant> gene;
  std::optional<ItemGrant> item;
};

// One chest: its index (0 to 2), its reward kind fixed when dealt, whether its button is armed, and once
// opened what it paid.
struct Chest {
  int no = 0;
  std::string reward;
  bool armed = true;
  bool opened = false;
  ChestGrant grant;
};

// The answer to opening a chest: whether the open-more offer is made, and after how many seconds TO LAB
// shows.
struct ChestOpening {
  bool offerOpenMore = false;
  double labAfter = 1;
};

// The reward chests of a won fight whose reward holds the key: the pool dealt face down, one chest opened,
// a second after a watched video once per fight. A chest's reward is granted and saved when it is opened, so
// leaving the battle before its reveal loses nothing; the reveal's animation waits on the screen.
class RewardChests {
public:
  explicit RewardChests(FightResults& results);

  // The reward kinds of the fight's pool, in order.
  static std::vector<std::string> pool(const FightTicket& ticket, bool wasCompleted);
  // Whether `gene` of `creature` may be given: not enabled, its tier open at the creature's level, not special,
  // its prerequisites enabled, not given already.
  static bool eligible(PlayableCreature& creature, const Gene& gene);

  // GET REWARD: deals the pool to the chests (one, index 1, in the tutorial fight); only once.
  void deal();
  const std::vector<Chest>& chests() const { return chests_; }
  // Opens the armed chest `no` and grants its reward; none when that chest is not armed. Every button is
  // disarmed until an open-more video completes.
  std::optional<ChestOpening> open(int no, bool rewardedVideoReady);
  // The open-more video was watched to its end: the chests not yet opened are armed again, for one more.
  void openMoreComplete();
  bool rewardOpenedMore() const { return rewardOpenedMore_; }

  // The grants, each saved when made. `forWhatCreature`: "current" (the fighting creature, else as
  // "notCurrent"), "notCurrent" (the other creatures) or anything else (every creature). False when no gene
  // could be given and a shop item was granted instead.
  bool addGeneReward(const std::string& forWhatCreature, ChestGrant& chest);
  // `exactItem` 0 to 6 picks the item of that row.
  void addShopItemReward(ChestGrant& chest, int exactItem = -1);
  void addMoneyReward(ChestGrant& chest, bool canBeGene = true);

private:
  struct Candidate {
    PlayableCreature* creature;
    std::size_t position;
  };
  std::vector<Candidate> candidates(const std::string& forWhatCreature);
  PlayableCreature* registryCreature(const CreatureEntry& row) const;

  FightResults& results_;
  ResultsContext& context_;
  bool dealt_ = false;
  bool rewardOpenedMore_ = false;
  std::vector<Chest> chests_;
};
