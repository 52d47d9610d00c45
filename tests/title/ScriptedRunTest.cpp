// A whole short run through the real game, checked against the save record it left on an earlier build, so a
// change of the game's structure cannot change what a player's first session stores.
#include "../save/SaveTesting.h"
#include "SaveSlot.h"
#include "Scenario.h"

#include <gtest/gtest.h>

namespace {

// Every entry of the flushed slot as the JSON it encodes, in the layout of the fixtures.
nlohmann::json decodedSlot(Scenario& title) {
  nlohmann::json entries = nlohmann::json::object();
  for (const auto& [entry, text] : title.savedSlot())
    entries[entry] = decodedEntry(text);
  return entries;
}

} // namespace

TEST(ScriptedRun, FirstStartLanguageChangeAndQuitLeaveTheStoredRecord) {
  Scenario title;
  title.boot();
  title.tap("lang_bt");
  title.tap("langSelect/rom/pic");
  title.frames(1);
  title.driver.platform().pressBack();
  ASSERT_TRUE(title.driver.platform().exitRequested());
  EXPECT_EQ(decodedSlot(title), fixture("scripted-run"));
}
