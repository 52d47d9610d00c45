// In a language with captions, each caption's plate covers the English word drawn into its button's art, on the
// title, the overlay's panels and the lab's windows.
#include "Scenario.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "game/CustomCaption.h"
#include "scenes/WindowsScene.h"
#include "ui/AboutPage.h"
#include "ui/PauseMenu.h"
#include "ui/PvpPanel.h"
#include "ui/Ui.h"
#include "zembra/display/Movie.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// The blurred plate lets the art through at its very edge; the word must lie this far inside it.
constexpr double kSoftEdge = 2;

struct Box {
  double left, top, right, bottom;
};

// The box of the white word drawn into a picture, in the picture's own points; none when it carries no word.
std::optional<Box> drawnWord(const engine::Image& face) {
  const engine::Texture& texture = *face.texture();
  const engine::TextureData& data = *texture.data();
  if (data.rgba.empty() && data.reload)
    data.rgba = data.reload();
  const engine::Rectangle& region = texture.region();
  std::optional<Box> word;
  for (int v = static_cast<int>(region.y); v < static_cast<int>(region.y + region.height); ++v) {
    for (int u = static_cast<int>(region.x); u < static_cast<int>(region.x + region.width); ++u) {
      const std::uint8_t* pixel = &data.rgba[(static_cast<size_t>(v) * data.width + u) * 4];
      if (std::min({pixel[0], pixel[1], pixel[2]}) < 235 || pixel[3] < 200)
        continue;
      const double x = (u - region.x) / texture.scale(), y = (v - region.y) / texture.scale();
      const double step = 1 / texture.scale();
      if (!word)
        word = Box{x, y, x + step, y + step};
      word = Box{std::min(word->left, x), std::min(word->top, y), std::max(word->right, x + step),
                 std::max(word->bottom, y + step)};
    }
  }
  return word;
}

// The button's own face: the first picture below it that is not part of a caption.
const engine::Image* faceOf(const engine::DisplayObject& object) {
  if (dynamic_cast<const CustomCaption*>(&object))
    return nullptr;
  if (const auto* image = dynamic_cast<const engine::Image*>(&object))
    return image;
  if (const auto* container = dynamic_cast<const engine::DisplayObjectContainer*>(&object)) {
    for (const auto& child : container->children())
      if (const engine::Image* face = faceOf(*child))
        return face;
  }
  return nullptr;
}

void captionsBelow(const engine::DisplayObject& object, std::vector<const CustomCaption*>& found) {
  if (const auto* caption = dynamic_cast<const CustomCaption*>(&object)) {
    found.push_back(caption);
    return;
  }
  if (const auto* container = dynamic_cast<const engine::DisplayObjectContainer*>(&object)) {
    for (const auto& child : container->children())
      captionsBelow(*child, found);
  }
}

// Checks every caption now in the game or on the overlay's panels and answers how many lay over a drawn word.
int checkCaptions(Scenario& game, const std::string& where) {
  std::vector<const CustomCaption*> captions;
  const Ui& ui = *game.game()._ui;
  const engine::DisplayObject* roots[] = {&game.game(), ui.pauseMenu().panel.get(), ui.aboutPage().panel.get(),
                                          ui.pvpPanel().panel.get(), ui._shop_mc.get()};
  for (const engine::DisplayObject* root : roots)
    captionsBelow(*root, captions);
  std::sort(captions.begin(), captions.end());
  captions.erase(std::unique(captions.begin(), captions.end()), captions.end());
  int covered = 0;
  for (const CustomCaption* caption : captions) {
    const engine::DisplayObject& button = *caption->parent();
    const engine::Image* face = faceOf(button);
    const std::optional<Box> word = face ? drawnWord(*face) : std::nullopt;
    // Buttons whose art has no word get a fixed English caption.
    if (!word)
      continue;
    ++covered;
    const engine::DisplayObject& plate = *caption->getChildAt(0);
    const std::string name = where + ": " + button.name() + " \"" + caption->txt->text() + "\"";
    for (const engine::Point corner :
         {engine::Point{word->left, word->top}, engine::Point{word->right, word->top},
          engine::Point{word->left, word->bottom}, engine::Point{word->right, word->bottom}}) {
      const engine::Point onPlate = caption->globalToLocal(face->localToGlobal(corner));
      EXPECT_GE(onPlate.x, kSoftEdge) << name;
      EXPECT_GE(onPlate.y, kSoftEdge) << name;
      EXPECT_LE(onPlate.x, plate.width() - kSoftEdge) << name;
      EXPECT_LE(onPlate.y, plate.height() - kSoftEdge) << name;
    }
  }
  return covered;
}

class CaptionCover : public ::testing::TestWithParam<const char*> {};

TEST_P(CaptionCover, EachPlateCoversTheDrawnWordOnTheTitleTheOverlayAndTheLab) {
  const std::string id = GetParam();
  Scenario title({.screenWidth = 1280, .screenHeight = 720});
  title.boot();
  title.tap("lang_bt");
  title.tap("langSelect/" + id + "/pic");
  title.frames(1);
  ASSERT_EQ(title.game().gameVars.language, id);
  // The title's two buttons and the overlay's seven (the challenge-friend caption lies over ABOUT art).
  EXPECT_EQ(checkCaptions(title, "title"), 9);
  if (id == "fre")
    title.screenshot("title_french");

  ASSERT_TRUE(title.enterLabPastTutorials());
  title.frames(1);
  // The overlay's seven and the lab's five, then the genes window's three.
  EXPECT_EQ(checkCaptions(title, "lab"), 12);
  if (id == "fre")
    title.screenshot("lab_french");
  title.driver.tap(Scenario::below(*title.lab()->lab_mc, "btn_genes"));
  title.frames(1);
  EXPECT_EQ(checkCaptions(title, "genes"), 15);
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptionCover, ::testing::Values("fre", "rus"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
