/*
 * Checks the tutorial's step changes on a bare set of flags. TutorialSteps keeps no progress of
 * its own but writes through to the TutorialFlags it was given, so each answer that comes once
 * depends on a flag set by the earlier call. Steps that save at once take a callback and call it
 * only when something changed.
 */
#include "model/TutorialSteps.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(TutorialSteps, LeavingTheMapStartsTheLabsSecondTutorialOnlyDuringTheMapsStep) {
  struct Case {
    const char* rule;
    int map2;
    int labMutate;
    int map2After;
    int labMutateAfter;
  };
  // For map_2, 0 means the step is running and -1 that it is over; lab_mutate goes from -1 to 0 to
  // start. A lab tutorial already at 2 is not set back to 0.
  const Case cases[] = {
      {"the lab tip is up", 0, -1, -1, 0},
      {"the step is over", -1, -1, -1, -1},
      {"the lab's tutorial already runs", -1, 2, -1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    TutorialFlags flags;
    flags.map_2 = c.map2;
    flags.lab_mutate = c.labMutate;
    TutorialSteps(flags).onMapLeft();
    EXPECT_EQ(flags.map_2, c.map2After);
    EXPECT_EQ(flags.lab_mutate, c.labMutateAfter);
  }
}

TEST(TutorialSteps, ThePvpTipAndTheChallengesComeOnceAtTheirLevels) {
  struct Case {
    const char* rule;
    int level;
    bool pvp;
    bool challenges;
  };
  const Case cases[] = {
      {"level 4 has neither", 4, false, false},
      {"level 5 has PvP's tip", 5, true, false},
      {"level 6 has both", 6, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    TutorialFlags flags;
    TutorialSteps steps(flags);
    // Asking is not free of effects: a true answer also sets the flag. At level 4 the flags stay
    // false, so the tip and the challenges can still come later.
    EXPECT_EQ(steps.pvpTipDue(c.level), c.pvp);
    EXPECT_EQ(steps.challengesUnlock(c.level), c.challenges);
    EXPECT_EQ(flags.pvp, c.pvp);
    EXPECT_EQ(flags.challenges, c.challenges);
    EXPECT_FALSE(steps.pvpTipDue(c.level)) << "never twice";
    EXPECT_FALSE(steps.challengesUnlock(c.level)) << "never twice";
  }
}

TEST(TutorialSteps, TheRatingFlagAndTheNewCreatureBadgesAreSavedAtOnce) {
  TutorialFlags flags;
  TutorialSteps steps(flags);
  int saves = 0;
  // One counter serves all the calls below, so the expected number of saves grows through the
  // test.
  const auto save = [&] { ++saves; };
  steps.onRatingAsked(save);
  EXPECT_TRUE(flags.rate);
  EXPECT_EQ(saves, 1);

  EXPECT_TRUE(steps.firstSight("rat", save));
  EXPECT_TRUE(flags.newrat);
  EXPECT_FALSE(flags.newturtle);
  EXPECT_EQ(saves, 2);
  EXPECT_FALSE(steps.firstSight("rat", save)) << "the badge shows once";
  EXPECT_EQ(saves, 2) << "nothing changed, nothing saved";
  EXPECT_TRUE(steps.firstSight("turtle", save));
  EXPECT_TRUE(flags.newturtle);
  EXPECT_EQ(saves, 3);
  // Only creatures with a badge flag are accepted; another name throws instead of returning false.
  EXPECT_THROW(steps.firstSight("dog", save), std::invalid_argument) << "the dog is never new";
}

TEST(TutorialSteps, TheIntroMarksItsComicSeen) {
  TutorialFlags flags;
  TutorialSteps(flags).onIntroSeen();
  EXPECT_TRUE(flags.comix);
  // Comparing the whole struct with fresh flags plus this one shows that no other flag was
  // touched.
  TutorialFlags expected;
  expected.comix = true;
  EXPECT_EQ(flags, expected) << "and nothing else";
}

} // namespace
