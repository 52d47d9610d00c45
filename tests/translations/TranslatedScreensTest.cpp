// The translations in the running game: the language a new game starts in, and screenshots of the Greek and
// Vietnamese screens, written where the build keeps screenshots for a look by eye.
#include "BattleRun.h"
#include "Scenario.h"
#include "game/CustomCaption.h"
#include "model/creatures/PlayableCreature.h"
#include "scenes/WindowsScene.h"
#include "texts/Text_dut.h"
#include "texts/Text_eng.h"
#include "texts/TranslationTable.h"
#include "ui/Ui.h"

#include <gtest/gtest.h>
#include <typeinfo>

namespace {

// A null caption in a row stands for English, so the play column also decides which text table is
// expected. The Romanian, Greek and Vietnamese devices start in English although those languages
// can be picked.
TEST(TranslatedStart, OnlyADutchDeviceStartsANewGameInItsLanguage) {
  struct Case {
    const char* deviceCode;
    const char* language;
    const char* play; // the title's play caption, none in English
  };
  const Case cases[] = {
      {"nl", "dut", "SPELEN"}, {"ro", "eng", nullptr}, {"tl", "eng", nullptr},
      {"el", "eng", nullptr},  {"vi", "eng", nullptr},
  };
  for (const Case& c : cases) {
    Scenario title(engine::DriverOptions{.languageCode = c.deviceCode});
    title.boot();
    EXPECT_EQ(title.game().gameVars.language, c.language) << c.deviceCode;
    EXPECT_EQ(typeid(*title.game()._txt), c.play ? typeid(Text_dut) : typeid(Text_eng)) << c.deviceCode;
    // With no caption on the button the cast yields null, which the next check reads as an empty
    // text.
    const auto* caption = dynamic_cast<CustomCaption*>(title.driver.tryFind("play_bt/customCaption").get());
    EXPECT_EQ(caption ? caption->txt->text() : "", c.play ? c.play : "") << c.deviceCode;
  }
}

class TranslatedScreens : public ::testing::TestWithParam<const char*> {
protected:
  // The skip happens in SetUp, so the test body does not run for a language without a table.
  void SetUp() override {
    id = GetParam();
    if (translationTableFile(id).empty())
      GTEST_SKIP() << "no table file for " << id << " yet";
  }
  void shot(engine::Driver& driver, const std::string& screen) {
    // Language and screen both go into the name, as in translated_gre_title, so the runs do not
    // overwrite each other's pictures.
    driver.screenshot(screenshotPath("translated_" + id + "_" + screen).string());
  }

  std::string id;
};

TEST_P(TranslatedScreens, TitlePauseMenuAndGenePanel) {
  Scenario title;
  title.boot();
  title.tap("lang_bt");
  title.tap("langSelect/" + id + "/pic");
  title.frames(1);
  shot(title.driver, "title");
  title.game()._ui->showPause();
  title.frames(1);
  shot(title.driver, "pause_menu");
  // Closed again so that the pause menu is not left open on the way to the lab.
  title.game()._ui->showPause(false);

  ASSERT_TRUE(title.enterLabPastTutorials());
  // Raised before the gene panel is opened, so the level is in place when head2 is selected.
  title.lab()->_player->level = 40;
  title.driver.tap(Scenario::below(*title.lab()->lab_mc, "btn_genes"));
  title.frames(1);
  title.lab()->selectGene("head2");
  title.frames(1.5);
  shot(title.driver, "gene_panel");
}

TEST_P(TranslatedScreens, AFight) {
  BattleRun run;
  // No title picker is used here: the language is set and its table loaded before the battle is
  // shown, so the fight starts with the translated texts.
  run.game().gameVars.language = id;
  run.game().loadLang();
  run.cupTicket("europe1-1");
  run.showBattle();
  // This wait also establishes that the engine exists, which the next one relies on when it calls
  // the engine unchecked. The skill is tapped only once the handlers are attached.
  ASSERT_TRUE(run.runUntil([&] { return run.engine() && run.engine()->gameStarted; }, 5));
  ASSERT_TRUE(run.runUntil([&] { return run.engine()->handlersAttached(); }, 30));
  run.driver().tap("battle/ui/skill0");
  // The player's action kind floats over the fighters.
  run.driver().advance(0.4);
  shot(run.driver(), "fight");
}

// Each test runs once per language, and the id ends the test's name.
INSTANTIATE_TEST_SUITE_P(Languages, TranslatedScreens, ::testing::Values("gre", "vie"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
