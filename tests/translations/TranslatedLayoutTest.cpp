// Every translated text laid out in the field that shows it, on the real screens booted headless: a text that
// its field cannot hold after the field's own shrink-to-fit is a failure naming the screen, the field and the key.
#include "BattleRun.h"
#include "Scenario.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/TextField.h"
#include "model/creatures/PlayableCreature.h"
#include "scenes/WindowsScene.h"
#include "texts/TranslationTable.h"
#include "ui/Ui.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char* const kTranslations[] = {"rom", "tag", "dut", "gre", "vie"};

std::string pathOf(const engine::DisplayObject& object) {
  std::string path = object.name();
  for (const engine::DisplayObject* up = object.parent(); up && up->parent(); up = up->parent())
    path = up->name() + "/" + path;
  return path;
}

// Each shown text field below `root` whose text overflows its box.
void expectEveryFieldFits(const engine::DisplayObject& root, const std::string& where) {
  if (!root.visible())
    return;
  if (const auto* field = dynamic_cast<const engine::TextField*>(&root)) {
    if (field->text().empty())
      return;
    const engine::Rectangle bounds = field->textBounds();
    EXPECT_TRUE(bounds.width <= field->boxWidth() + 0.5 && bounds.height <= field->boxHeight() + 0.5)
        << where << ": " << pathOf(*field) << " cannot hold \"" << field->text() << "\": " << bounds.width << " x "
        << bounds.height << " at size " << field->effectiveFontSize() << " in a box of " << field->boxWidth() << " x "
        << field->boxHeight();
    return;
  }
  if (const auto* container = dynamic_cast<const engine::DisplayObjectContainer*>(&root))
    for (const auto& child : container->children())
      expectEveryFieldFits(*child, where);
}

// The keys of the active table whose value is a text, in the table's order, those beginning `prefix`.
std::vector<std::string> keysOf(const std::string& id, const std::string& prefix) {
  std::vector<std::string> keys;
  const auto table = nlohmann::ordered_json::parse(translationTableFile(id));
  for (const auto& [key, value] : table.items())
    if (key.starts_with(prefix) && value.is_string() && !value.get<std::string>().empty())
      keys.push_back(key);
  return keys;
}

std::string txt(const std::string& key) {
  return Game::inst->_txt->text(key);
}

class TranslatedLayout : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    id = GetParam();
    if (translationTableFile(id).empty())
      GTEST_SKIP() << "no table file for " << id << " yet";
  }

  // The game booted to its title, the language picked in the title's picker.
  void bootTitle() {
    title.boot();
    title.tap("lang_bt");
    title.tap("langSelect/" + id + "/pic");
    ASSERT_EQ(title.game().gameVars.language, id);
  }
  void expectFits(const std::string& where) { expectEveryFieldFits(title.driver.stage(), id + ", " + where); }
  Ui& ui() const { return *title.game()._ui; }

  std::string id;
  Scenario title;
};

TEST_P(TranslatedLayout, TitleAndPauseMenu) {
  bootTitle();
  title.frames(0.5);
  expectFits("title");
  ui().showPause();
  title.frames(0.5);
  expectFits("pause menu");
}

TEST_P(TranslatedLayout, DialogsTutorialTipsAndTooltips) {
  bootTitle();
  const std::pair<const char*, const char*> questions[] = {
      {"noenergy", "showShopBattery"}, {"nomoney", "showShopMoneyPack1"}, {"nogems", "showShopGemsPack1"}};
  for (const auto& [question, yes] : questions) {
    ui().showYesNo(true, question, yes);
    title.frames(0.6);
    expectFits(std::string("dialog ") + question);
    ui().showYesNo(false);
  }
  std::vector<std::string> tips = keysOf(id, "tut_");
  for (const std::string& key : tips) {
    ui().showTutorialTip(true, txt("tut_text"), txt(key), 400, 300, "top-left");
    title.frames(0.6);
    expectFits("tutorial tip " + key);
  }
  ui().showTutorialTip(true, txt("tut_text"), txt("tut_textLab") + txt("tut_clickGenes"), 400, 300, "top-left");
  title.frames(0.6);
  expectFits("the lab's first tip");
  ui().showTutorialTip(false);

  // Tooltips: skills of the battle and the lab, rewards, the refresh button, creature select, the stat tip.
  std::vector<std::pair<std::string, std::string>> tooltips{{"refreshbtn", "refreshbtn_txt"}};
  for (const std::string& key : keysOf(id, "basic_"))
    if (key.ends_with("_name"))
      tooltips.emplace_back(key, key.substr(0, key.size() - 5) + "_txt");
  for (const std::string& key : keysOf(id, "ui_"))
    if (!key.ends_with("_desc") && !key.ends_with("_txt"))
      tooltips.emplace_back(key, key + "_desc");
  for (const char* prefix : {"dog_", "cat_"})
    for (const std::string& key : keysOf(id, prefix))
      if (key.ends_with("_txt"))
        tooltips.emplace_back(key.substr(0, key.size() - 4), key);
  for (const char* creature : {"dog", "cat"}) {
    const std::string kind = creature;
    ui().showTip(true, txt(kind + "_name"), txt(kind + "_info") + "\n+12 " + txt("freeGenes"), 400, 300);
    title.frames(0.6);
    expectFits("creature select tip " + kind);
  }
  for (const auto& [heading, body] : tooltips) {
    ui().showTip(true, txt(heading), txt(body), 400, 300);
    title.frames(0.6);
    expectFits("tooltip " + body);
  }
  ui().showTip(true, txt("spike_txt") + ": 130%",
               txt("attack_txt") + ": 1240\n" + txt("defence_txt") + ": 75%\n" + txt("crit_txt") + ": 45%\n" +
                   txt("evasion_txt") + ": 30%\n" + txt("heal_txt") + ": 120",
               400, 300);
  title.frames(0.6);
  expectFits("stat tip");
}

TEST_P(TranslatedLayout, ShopItemsAndPvpPanel) {
  bootTitle();
  title.tap("play_bt");
  for (const auto& [item, row] : ui()._items) {
    ui().showShop("battle", true, item);
    title.frames(0.6);
    expectFits("shop item " + item);
  }
  ui().showShop("default", false);
  title.frames(0.6);
  ui().showPvp(true);
  title.frames(0.6);
  for (const char* status : {"searchingPvp", "connected", "cantconnect", "joining", "searching", "opponentFound"}) {
    ui().updatePvpText(status);
    title.frames(0.1);
    expectFits(std::string("PvP panel ") + status);
  }
}

// Both playable creatures of the tables, each gene selected in the lab's gene panel.
TEST_P(TranslatedLayout, LabGenePanels) {
  bootTitle();
  TutorialFlags& flags = title.game().gameVars.tutorial;
  flags.comix = true;
  flags.firstBattle = true;
  flags.lab_new = -1;
  for (const char* creature : {"dog", "cat"}) {
    title.game().selectedChar = creature;
    if (creature == std::string("dog")) {
      title.tap("play_bt");
    } else {
      title.game().closeScene("WindowsScene");
    }
    const auto lab = [&] { return dynamic_cast<scenes::WindowsScene*>(title.game().mCurrentScene.get()); };
    ASSERT_TRUE(framesUntil(
        title.driver, [&] { return lab() && lab()->_player && !title.driver.tryFind("loading"); }, "the lab"));
    expectFits(std::string("lab of the ") + creature);
    PlayableCreature& player = *lab()->_player;
    title.driver.tap(Scenario::below(*lab()->lab_mc, "btn_genes"));
    title.frames(1);
    const auto panelOf = [&](const Gene& gene, const std::string& state) {
      // A locked gene's selection throws once its panel is under way ("no movie 'lock'": the icon's lock is a
      // picture), as a tap's dispatch would catch it; the panel still shows.
      try {
        lab()->selectGene(gene.id);
      } catch (const std::runtime_error&) {
      }
      // The panel fills in once the fold has taken half a second.
      title.driver.frame(0.3);
      title.driver.frame(0.3);
      expectFits(state + " gene panel " + gene.gene.name);
    };
    // A gene waiting for a level names it; one open to a mutation names its cost.
    player.level = 9;
    lab()->updateGenes();
    panelOf(*player.returnSkillById("head5"), "level-locked");
    player.level = 40;
    lab()->updateGenes();
    panelOf(*player.returnSkillById("head2"), "unmutated");
    // Every gene of the tables mutated, with its upgrade offered.
    for (Gene& gene : player.skills)
      gene.enabled = true;
    lab()->updateGenes();
    for (const Gene& gene : player.skills)
      if (gene.gene.name.find("_special_") == std::string::npos)
        panelOf(gene, "mutated");
  }
}

// A whole cup fight, every frame: the callouts, the fighters' names, the tooltips and the results.
TEST_P(TranslatedLayout, BattleCallouts) {
  BattleRun run;
  run.game().gameVars.language = id;
  run.game().loadLang();
  // Even fighters, so that the fight runs long enough for every kind of callout.
  run.playerLevel(3);
  run.cupTicket("europe1-1");
  run.showBattle();
  ASSERT_TRUE(run.tapFirstSkillToTheEnd([&] { expectEveryFieldFits(run.driver().stage(), id + ", battle"); }));
  ASSERT_TRUE(run.runUntil([&] { return run.driver().find("battle/winlose/tomap_mc")->visible(); }, 3));
  run.driver().advance(1);
  expectEveryFieldFits(run.driver().stage(), id + ", results");
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedLayout, ::testing::ValuesIn(kTranslations),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
