/*
 * Checks that creature libraries loaded from the archives hold the frames and labels that the
 * creature tables ask for. A load reports its end through a callback, so each test turns the
 * fixture's loop until that callback has run. The later tests cover the creature's name, disposal
 * at odd moments, and two creatures of one kind side by side.
 */
#include "../creatures/CreatureTesting.h"
#include "LibraryFixture.h"

#include <set>

namespace {

class PlayableLibrary : public LibraryFixture {
protected:
  // The callback writes to a local through a reference, so the loop is turned here until it has
  // run. The check is an EXPECT because gtest's ASSERT macros need a function returning void.
  std::unique_ptr<PlayableCreature> loaded(const std::string& kind) {
    auto creature = makeCreature(kind, random);
    bool done = false;
    creature->loadLibrary([&] { done = true; });
    EXPECT_TRUE(settle([&] { return done; })) << kind;
    return creature;
  }
};

TEST_F(PlayableLibrary, EveryLookFrameAndIconLabelOfTheTablesResolves) {
  for (const char* kind : playableKinds) {
    auto creature = loaded(kind);
    ASSERT_NE(creature->_library, nullptr) << kind;
    zembra::Library& library = *creature->_library;

    const auto body = library.createMovie("char_mc");
    for (const LookPart& part : creature->look)
      EXPECT_NO_THROW(childMovie(*body, part.name)->goTo(part.frame)) << kind << " " << part.name;
    for (const Gene& gene : creature->skills) {
      const std::string part = gene.look.name;
      const auto movie = childMovie(*body, part);
      ASSERT_NE(movie, nullptr) << kind << " " << gene.id << " " << part;
      EXPECT_NO_THROW(movie->goTo(gene.look.frame)) << kind << " " << gene.id;
    }

    const auto geneIcon = childMovie(*library.createMovie("genes_icon"), "icon");
    ASSERT_NE(geneIcon, nullptr) << kind;
    for (const Gene& gene : creature->skills)
      EXPECT_NO_THROW(geneIcon->goTo(gene.gene.icon)) << kind << " " << gene.gene.icon;
    for (const char* other : playableKinds)
      EXPECT_NO_THROW(geneIcon->goTo(other)) << kind << " shows a gene won for the " << other;
    // Shows that an unknown label throws; without this the no-throw checks on labels would prove
    // nothing.
    EXPECT_THROW(geneIcon->goTo("no_such_gene"), std::exception) << "a missing label is caught";

    const auto skillIcon = childMovie(*library.createMovie("skill_icon"), "icon");
    ASSERT_NE(skillIcon, nullptr) << kind;
    std::set<std::string> icons;
    // A gene without an `active` part brings no skill icon. The set folds together icons that
    // several skills share.
    for (const Gene& gene : creature->skills)
      if (gene.active)
        icons.insert(gene.active->icon);
    for (const auto* list : {&creature->basicSkills, &creature->advancedSkills})
      for (const Skill& skill : *list)
        icons.insert(skill.active.icon);
    for (const std::string& icon : icons)
      EXPECT_NO_THROW(skillIcon->goTo(icon)) << kind << " " << icon;
    creature->disposeLibrary();
  }
}

TEST_F(PlayableLibrary, TheFirstBuildNamesACreatureWithoutAName) {
  auto unnamed = loaded("cat");
  EXPECT_FALSE(unnamed->creatureName.empty());
  unnamed->disposeLibrary();

  auto named = makeCreature("rat", random);
  // Set before the load, so that the last check shows the load keeping a name that is already
  // there.
  named->creatureName = "Old Name";
  bool done = false;
  named->loadLibrary([&] {
    done = true;
    EXPECT_NE(named->_library, nullptr) << "the library is kept before the callback runs";
  });
  ASSERT_TRUE(settle([&] { return done; }));
  EXPECT_EQ(named->creatureName, "Old Name");
  named->disposeLibrary();
}

TEST_F(PlayableLibrary, DisposeIsHarmlessBeforeABuildAndTwiceInARow) {
  auto fresh = makeCreature("turtle", random);
  EXPECT_NO_THROW(fresh->disposeLibrary());

  auto creature = loaded("dog");
  EXPECT_TRUE(hasBytes("dog"));
  creature->disposeLibrary();
  // Disposal also drops the asset bytes stored under the kind's name, so the second call below
  // runs with them already gone.
  EXPECT_FALSE(hasBytes("dog"));
  EXPECT_NO_THROW(creature->disposeLibrary());
  EXPECT_FALSE(trace.contains("Uncaught"));
}

TEST_F(PlayableLibrary, ThePlayerAndTheOpponentOfOneKindBuildLibrariesOfTheirOwn) {
  auto player = loaded("dog");
  auto opponent = loaded("dog");
  ASSERT_NE(player->_library, nullptr);
  EXPECT_NE(player->_library, opponent->_library);
  opponent->disposeLibrary();
  EXPECT_NO_THROW(player->_library->createMovie("char_mc")) << "freeing one leaves the other usable";
  player->disposeLibrary();
}

} // namespace
