#include "TitleFixture.h"
#include "creatures/CreaturesManager.h"
#include "creatures/PlayableCreature.h"
#include "engine/assets/AssetManager.h"
#include "engine/display/TextField.h"
#include "scenes/WindowsScene.h"
#include "ui/Ui.h"
#include "utils/Base64.h"
#include "zembra/display/Movie.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// The real game on a record whose intro and tutorial fight are done, opened into the lab from the title.
class LabScene : public testing::Test {
protected:
  void SetUp() override {
    title.boot();
    TutorialFlags& flags = title.game().gameVars.tutorial;
    flags.comix = true;
    flags.firstBattle = true;
    title.tap("play_bt");
    ASSERT_TRUE(framesUntil(
        title.driver, [this] { return lab() && lab()->_player && !title.driver.tryFind("loading"); }, "the lab"));
  }

  scenes::WindowsScene* lab() const { return dynamic_cast<scenes::WindowsScene*>(title.game().mCurrentScene.get()); }
  PlayableCreature& dog() const { return *lab()->_player; }
  zembra::Movie& child(zembra::Movie& parent, const std::string& path) const {
    return dynamic_cast<zembra::Movie&>(TitleGame::below(parent, path));
  }
  std::string text(engine::DisplayObject& parent, const std::string& path) const {
    return dynamic_cast<engine::TextField&>(TitleGame::below(parent, path)).text();
  }
  nlohmann::json saved() { return nlohmann::json::parse(Base64::decode(title.savedSlot().at(SaveRecord::mainEntry))); }
  void tapIn(engine::DisplayObject& parent, const std::string& path) {
    title.driver.tap(TitleGame::below(parent, path));
    title.driver.frame();
  }
  void screenshot(const std::string& name) {
    const fs::path folder = fs::path(std::getenv("KORVAXA_ASSETS")).parent_path() / "screenshots";
    fs::create_directories(folder);
    title.driver.screenshot((folder / (name + ".png")).string());
  }

  TitleGame title;
};

TEST_F(LabScene, TheTitlesPlayLeadsToTheLabWithTheFirstTutorialOn) {
  EXPECT_EQ(title.game().currentShowingScene, "scenes::WindowsScene");
  EXPECT_EQ(title.game().gameVars.tutorial.lab_new, 0);
  EXPECT_EQ(lab()->currentWindow, lab()->lab_mc.get());
  EXPECT_TRUE(lab()->lab_mc->getChildByName("btn_genes")->visible());
  EXPECT_NE(TitleGame::below(*lab()->lab_mc, "btn_genes/new_one").name(), "") << "head2 is free";
  EXPECT_EQ(text(*lab()->lab_mc, "monitor/name_txt"), dog().getCreatureName());
}

TEST_F(LabScene, TheFirstTutorialMutatesTheFreeHead2AndSavesIt) {
  const auto gems = title.game().gameVars.gems;
  tapIn(*lab()->lab_mc, "btn_genes");
  ASSERT_TRUE(lab()->genes_mc_visible);
  zembra::Movie& genes = *lab()->genes_mc;
  tapIn(genes, "btn_heal");
  EXPECT_TRUE(genes.getChildByName("attack_sp")->visible()) << "no tab answers";
  tapIn(genes, "attack_sp/head3");
  EXPECT_EQ(lab()->gene_currentSelected, "");
  tapIn(genes, "attack_sp/head2");
  EXPECT_EQ(lab()->gene_currentSelected, "head2");
  EXPECT_EQ(title.game().gameVars.tutorial.lab_new, 2);
  title.frames(1.2);
  EXPECT_EQ(text(genes, "bottle/geneInfo/cost_txt"), "free mutation!");
  EXPECT_FALSE(TitleGame::below(genes, "bottle/geneInfo/cost1_mc").visible());
  screenshot("lab_gene_tree");

  tapIn(genes, "btn_submit");
  const nlohmann::json record = saved();
  const nlohmann::json& stored = record["availableCreatures"][0];
  EXPECT_EQ(stored["skills"][1]["id"], "head2");
  EXPECT_EQ(stored["skills"][1]["enabled"], true);
  EXPECT_EQ(stored["skills"][1]["justAdded"], false);
  EXPECT_EQ(stored["look"][6]["name"], "head");
  EXPECT_EQ(stored["look"][6]["frame"], 1);
  EXPECT_EQ(stored["creatureName"], dog().getCreatureName());
  EXPECT_EQ(record["gameVars"]["tutorial"]["lab_new"], 3);
  EXPECT_EQ(record["gameVars"]["gems"], nlohmann::json(gems));
  EXPECT_FALSE(lab()->genes_mc_visible);
  EXPECT_EQ(lab()->currentWindow, lab()->lab_mc.get());

  zembra::Movie& lid = child(*lab()->lab_mc, "dog_station/up");
  title.frames(1.1);
  EXPECT_NEAR(lid.y(), 198, 0.5) << "the lid is down";
  title.frames(1.6);
  EXPECT_EQ(child(*lab()->_player_movie, "head").frame(), 1) << "the new look is on";
  title.frames(1.1);
  EXPECT_DOUBLE_EQ(lid.y(), -120);
  EXPECT_EQ(lid.state(), 0) << "the lid rests";
}

TEST_F(LabScene, PlayEndsTheFirstLabVisitAndLeadsToTheMap) {
  tapIn(*lab()->lab_mc, "btn_play");
  ASSERT_TRUE(framesUntil(
      title.driver, [this] { return title.game().currentShowingScene == "scenes::MapScene"; }, "the map"));
  EXPECT_EQ(title.game().gameVars.tutorial.lab_new, -1);
  EXPECT_EQ(title.game().gameVars.tutorial.map_1, 0);
  EXPECT_EQ(Game::assets->getByteArray("windows"), nullptr);
  title.frames(0.5);
  title.tap("back_bt");
}

TEST_F(LabScene, BackDuringTheStationLeavesNothingBehind) {
  tapIn(*lab()->lab_mc, "btn_genes");
  tapIn(*lab()->genes_mc, "attack_sp/head2");
  title.frames(0.6);
  tapIn(*lab()->genes_mc, "btn_submit");
  title.frames(1.2);
  tapIn(*lab()->lab_mc, "btn_back");
  title.frames(5);
  EXPECT_EQ(title.game().currentShowingScene, "mainMenu");
  EXPECT_EQ(title.game().mCurrentScene, nullptr);
  EXPECT_EQ(Game::assets->getByteArray("windows"), nullptr);
  EXPECT_EQ(Game::assets->getByteArray("dog"), nullptr);
  EXPECT_NE(Game::assets->getTexture("background"), nullptr);
}

TEST_F(LabScene, AnUpgradePaysAndAddsAMarkAndOneGemShortIsRefused) {
  for (Gene& gene : dog().skills)
    gene.enabled = true;
  title.game().gameVars.tutorial.lab_new = -1;
  const auto cost = dog().returnSkillById("head3")->gene.cost;
  std::array<int, 4> gems = cost;
  gems[1] -= 1;
  title.game().gameVars.gems = gems;
  lab()->updateGenes();
  tapIn(*lab()->lab_mc, "btn_genes");
  tapIn(*lab()->genes_mc, "attack_sp/head3");
  title.frames(1.2);
  EXPECT_EQ(text(*lab()->genes_mc, "bottle/geneInfo/cost_txt"), "upgrade cost:");
  ASSERT_TRUE(lab()->genes_mc->getChildByName("btn_upgrade")->visible());
  EXPECT_FALSE(lab()->genes_mc->getChildByName("btn_submit")->visible());
  tapIn(*lab()->genes_mc, "btn_upgrade");
  EXPECT_EQ(title.game()._ui->_yesFunction, "showShopGemsPack1");
  EXPECT_EQ(dog().returnSkillById("head3")->upgrade, 0);
  title.game()._ui->showYesNo(false);

  gems[1] += 1;
  title.game().gameVars.gems = gems;
  tapIn(*lab()->genes_mc, "btn_upgrade");
  EXPECT_EQ(saved()["availableCreatures"][0]["skills"][2]["upgrade"], 1);
  EXPECT_EQ(saved()["gameVars"]["gems"], nlohmann::json::array({0, 0, 0, 0}));
  EXPECT_EQ(text(*lab()->genes_mc, "attack_sp/head3/upgrade_txt"), "<");
}

TEST_F(LabScene, ASecondSelectionDuringTheFoldShowsOnlyItsOwnPanel) {
  title.game().gameVars.tutorial.lab_new = -1;
  tapIn(*lab()->lab_mc, "btn_genes");
  tapIn(*lab()->genes_mc, "attack_sp/head2");
  title.frames(0.2);
  tapIn(*lab()->genes_mc, "attack_sp/arm2");
  title.frames(1.2);
  EXPECT_EQ(lab()->gene_currentSelected, "arm2");
  EXPECT_EQ(text(*lab()->genes_mc, "bottle/geneInfo/name_txt"),
            title.game()._txt->text(dog().returnSkillById("arm2")->gene.name));
  EXPECT_EQ(text(*lab()->genes_mc, "bottle/geneInfo/cost_txt"), "mutation cost:");
}

TEST_F(LabScene, AGeneAboveTheCreaturesLevelNamesTheLevelItWaitsFor) {
  title.game().gameVars.tutorial.lab_new = -1;
  dog().level = 9;
  tapIn(*lab()->lab_mc, "btn_genes");
  tapIn(*lab()->genes_mc, "attack_sp/head5");
  title.frames(1.2);
  EXPECT_EQ(text(*lab()->genes_mc, "bottle/geneInfo/cost_txt"), "higher level required: 10");
  EXPECT_TRUE(TitleGame::below(*lab()->genes_mc, "bottle/geneInfo/icon_mc/lock").visible());
  EXPECT_TRUE(TitleGame::below(*lab()->genes_mc, "bottle/geneInfo/cost1_mc").visible());
  EXPECT_FALSE(lab()->genes_mc->getChildByName("btn_submit")->visible());
}

TEST_F(LabScene, OverlappingMutationsLeaveTheStationWhereItStood) {
  zembra::Movie& station = child(*lab()->lab_mc, "dog_station");
  const double x = station.x();
  const double y = station.y();
  lab()->mutateCreature();
  title.frames(1.3);
  lab()->mutateCreature();
  title.frames(6);
  EXPECT_DOUBLE_EQ(station.x(), x);
  EXPECT_DOUBLE_EQ(station.y(), y);
}

TEST_F(LabScene, ALookChangeIsRefusedAt99CoinsAndMadeAt100) {
  dog().returnSkillById("head2")->enabled = true;
  dog().returnSkillById("head2")->justAdded = false;
  lab()->updateGenes();
  tapIn(*lab()->lab_mc, "btn_genes");
  title.game().gameVars.tutorial.lab_new = -1;
  title.game().gameVars.money = 99;
  tapIn(*lab()->genes_mc, "attack_sp/head2");
  title.frames(1.2);
  zembra::Movie& look = child(*lab()->genes_mc, "btn_change_look");
  ASSERT_TRUE(look.visible());
  tapIn(*lab()->genes_mc, "btn_change_look");
  EXPECT_EQ(title.game()._ui->_yesFunction, "showShopMoneyPack1");
  EXPECT_EQ(title.game().gameVars.money, 99);
  title.game()._ui->showYesNo(false);
  title.game().gameVars.money = 100;
  tapIn(*lab()->genes_mc, "btn_change_look");
  EXPECT_EQ(saved()["gameVars"]["money"], 0);
  EXPECT_EQ(saved()["availableCreatures"][0]["look"][6]["frame"], 1);
}

// The lab closed from the pause menu at each stage of its loading frees what exists and nothing more.
TEST(LabTeardown, ClosingAtEachLoadingStageIsClean) {
  struct Case {
    const char* name;
    std::function<bool(scenes::WindowsScene&)> reached;
  };
  const Case cases[] = {
      {"before the lab library", [](scenes::WindowsScene& lab) { return lab.lab_mc == nullptr; }},
      {"before the creature", [](scenes::WindowsScene& lab) { return lab.lab_mc && !lab._player; }},
      {"set up", [](scenes::WindowsScene& lab) { return lab._player != nullptr; }},
  };
  for (const Case& c : cases) {
    TitleGame title;
    title.boot();
    title.game().showScene("scenes::WindowsScene");
    bool reached = false;
    for (int frame = 0; frame < 600 && !reached; ++frame) {
      title.driver.frame();
      auto* lab = dynamic_cast<scenes::WindowsScene*>(title.game().mCurrentScene.get());
      reached = lab && c.reached(*lab);
    }
    ASSERT_TRUE(reached) << c.name;
    title.game().closeScene();
    title.frames(3);
    EXPECT_EQ(title.game().mCurrentScene, nullptr) << c.name;
    EXPECT_EQ(Game::assets->getByteArray("windows"), nullptr) << c.name;
    EXPECT_NE(Game::assets->getTexture("background"), nullptr) << c.name;
    EXPECT_NE(title.game().mMainMenu, nullptr) << c.name;
  }
}

TEST_F(LabScene, TheCreatureSelectUnlocksTheRatAtExactly20000Coins) {
  tapIn(*lab()->lab_mc, "animals/btn");
  ASSERT_TRUE(lab()->charSelect_mc_visible);
  zembra::Movie& window = *lab()->charSelect_mc;
  EXPECT_TRUE(title.game().gameVars.tutorial.newrat);
  EXPECT_TRUE(title.game().gameVars.tutorial.newturtle);
  screenshot("lab_creature_select");
  title.game().gameVars.money = 19999;
  tapIn(window, "animals4/unlockforingamemoney");
  EXPECT_EQ(title.game()._ui->_yesFunction, "showShopMoneyPack1");
  EXPECT_EQ(title.game().gameVars.money, 19999);
  title.game()._ui->showYesNo(false);
  title.game().gameVars.money = 20000;
  tapIn(window, "animals4/unlockforingamemoney");
  EXPECT_EQ(saved()["gameVars"]["money"], 0);
  EXPECT_EQ(saved()["availableCreatures"][2]["available"], true);
  EXPECT_EQ(TitleGame::below(window, "animals4").name(), "animals4");
  EXPECT_EQ(engine::Driver::findBelow(window, "animals4/unlockforingamemoney"), nullptr);
}

TEST_F(LabScene, ChoosingTheRatReloadsTheLabForItAndResetsTheChain) {
  title.game().gameVars.money = 20000;
  title.game().selectedTournament = FightTicket{.tutorial = true};
  title.game().lastWonObj = WonEvent{true, "enemy", 1, std::nullopt};
  tapIn(*lab()->lab_mc, "animals/btn");
  tapIn(*lab()->charSelect_mc, "animals4/unlockforingamemoney");
  tapIn(*lab()->charSelect_mc, "animals4/buy");
  title.frames(0.1);
  ASSERT_TRUE(framesUntil(
      title.driver, [this] { return lab() && lab()->_player && lab()->playerCreature == "rat"; }, "the rat's lab"));
  EXPECT_EQ(title.game().selectedChar, "rat");
  EXPECT_FALSE(title.game().selectedTournament) << "no fight ticket after a creature choice";
  EXPECT_FALSE(title.game().lastWonObj.won);
  EXPECT_EQ(saved()["selectedCreature"], "rat");
  EXPECT_EQ(saved()["gameVars"]["tutorial"]["lab_new"], -1);
  EXPECT_EQ(saved()["gameVars"]["currentMode"], "worldcup");
  EXPECT_EQ(Game::assets->getByteArray("dog"), nullptr) << "the dog's archive is freed";
  EXPECT_NE(Game::assets->getByteArray("windows"), nullptr);
}

} // namespace
