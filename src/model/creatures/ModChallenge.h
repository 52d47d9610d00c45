#pragma once

#include "model/FightTicket.h"
#include "model/GameVars.h"
#include "model/creatures/ModGenePicks.h"
#include "model/creatures/PlayableCreature.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class EnemyCreatures;
class Text;
namespace engine {
class Random;
}

// What a resurrection came to: done (paid, the track opened, saved), with a new five when the loss was in the
// fifth slot, or refused for too few coins with nothing changed.
enum class ResurrectionOutcome { Done, NewFive, NoMoney };

// The mod challenge's rules over its record in the player's settings: the one-off creature's creation from
// eight genes of a base animal, its track of five fights, the resurrection for coins and the next fight's
// ticket. An operation that must reach storage saves exactly once; the resets wait for the next full save.
class ModChallenge {
public:
  static constexpr int resurrectionPrice = 600;
  static constexpr int enemyBaseLevel = 8;
  static constexpr std::array<const char*, 4> baseAnimals = {"dog", "cat", "rat", "turtle"};

  ModChallenge(GameVars& vars, std::function<void()> save);

  // The record; a record older than the mod challenge gets the empty one.
  ModChallengeState& state();
  // A creature exists once it has a base animal and its genes; a base animal alone is a creation left unfinished.
  bool exists();
  // Every field but the all-time record back to an empty track; not saved.
  void reset();
  // A base animal drawn uniformly, stored but not saved.
  const std::string& drawBaseCreature(engine::Random& random);

  // The creature of the eight genes `useGenes` (positions in `base`'s table, two a category in slot order): the
  // look mixed from them, a name from their words in `txt`, full life by the mod rule, the base animal's object
  // carrying the mod stats. Saved.
  void create(PlayableCreature& base, const std::vector<int>& useGenes, engine::Random& random, const Text& txt);
  // The look mix: each gene puts its frame on its part (over another gene's with a chance of one half), a part
  // still on frame 0 takes 1 to 3 half of the time, and the far limbs copy the near ones.
  static std::vector<LookPart> mixLook(const PlayableCreature& base, const std::vector<int>& useGenes,
                                       engine::Random& random);
  // The first placement that fills both attack slots ends the holder's tutorial: the flag is set and saved, and
  // true says its next tip is due.
  bool attackPairPlaced(const ModGenePicks& picks);
  // The mod stats into the base animal's object, its level kept.
  void applyStats(PlayableCreature& base);

  // The highest-numbered slot lost or won, or -1 while none is.
  static int lastPlayedSlot(const std::array<int, 5>& winArr);
  // After a won fifth slot the track starts over with a new five, saved at once; false when it was not won.
  bool startNewFiveAfterFifth();
  ResurrectionOutcome resurrect();

  // The next fight: 70 to 99 coins, one or none of each basic gem and no special gem, the chests every fourth
  // win, an enemy generated from any roster row but the first and the last at level 8 + wins.
  FightTicket playTicket(const EnemyCreatures& enemies, engine::Random& random);

private:
  GameVars& vars_;
  std::function<void()> save_;
};
