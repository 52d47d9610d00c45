// No text of the lab, its genes window, its creature select or the shop over it is covered by what is drawn after it,
// in English and in a language with captions.
#include "CoveredTexts.h"
#include "Scenario.h"
#include "scenes/WindowsScene.h"
#include "ui/Ui.h"
#include "zembra/display/Movie.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class LabLayout : public ::testing::TestWithParam<const char*> {
protected:
  // The lab of a record whose intro and tutorials are done, in the language of the parameter.
  void SetUp() override {
    title.boot();
    title.tap("lang_bt");
    title.tap(std::string("langSelect/") + GetParam() + "/pic");
    ASSERT_TRUE(title.enterLabPastTutorials());
    // The monitor's noise lifts a second after the entry.
    title.frames(2);
  }

  scenes::WindowsScene* lab() const { return title.lab(); }
  void tapInLab(const std::string& path) {
    title.driver.tap(Scenario::below(*lab()->lab_mc, path));
    title.frames(1);
  }
  void expectNothingCovered(const std::string& screen, const engine::DisplayObject* textsOf = nullptr) {
    const AllowedCover badge{"btn_genes/customCaption/?", "btn_genes/new_one/bg",
                             "the \"new\" badge stands centred on the GENES button"};
    const auto covers = coveredTexts(title.driver.stage(), {badge}, textsOf);
    EXPECT_TRUE(covers.empty()) << screen << ":" << describe(covers);
    title.screenshot("layout_" + screen + "_" + GetParam());
  }

  Scenario title;
};

TEST_P(LabLayout, NothingCoversATextOfTheLab) {
  expectNothingCovered("lab");
}

TEST_P(LabLayout, NothingCoversATextOfTheGenesWindow) {
  tapInLab("btn_genes");
  expectNothingCovered("genes_window");
}

TEST_P(LabLayout, NothingCoversATextOfTheCreatureSelect) {
  tapInLab("animals/btn");
  ASSERT_TRUE(lab()->charSelect_mc_visible);
  expectNothingCovered("creature_select");
}

TEST_P(LabLayout, NothingCoversATextOfTheShop) {
  title.game()._ui->showShop("lab", true);
  title.frames(1);
  expectNothingCovered("shop", title.find("shop_mc").get());
}

INSTANTIATE_TEST_SUITE_P(Languages, LabLayout, ::testing::Values("eng", "fre"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
