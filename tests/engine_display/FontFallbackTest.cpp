/*
 * Checks that text is measured, wrapped and drawn with a fallback font face where the first face
 * of a family lacks the characters. Widths come from a self-sizing text field, and pixels from
 * drawing a field into a software target and counting the inked ones. The usual proof is a
 * comparison: a family with fallbacks must give the same result as a family made of the one face
 * that has the characters. The tests need the font files at the paths below.
 */
#include "engine/display/Fonts.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/render/SoftwareTarget.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

const std::string kDroid = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
const std::string kDevanagari = "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf";
const std::string kLatin = "/usr/share/fonts/truetype/croscore/Arimo-Regular.ttf";
constexpr int kWidth = 600, kHeight = 100;

TextFormat inFamily(const std::string& family) {
  TextFormat f;
  f.font = family;
  f.size = 40;
  f.color = 0xFFFFFF;
  f.hAlign = HAlign::Left;
  f.vAlign = VAlign::Top;
  return f;
}

// Starts with an empty box and lets it grow sideways to fit the text, so the box width is the
// width of the text on one line.
double naturalWidth(const std::string& text, const std::string& family) {
  TextField probe(0, 0, text, inFamily(family));
  probe.setAutoSize(AutoSize::Horizontal);
  return probe.boxWidth();
}

std::shared_ptr<TextField> field(double width, double height, const std::string& text, const std::string& family) {
  return std::make_shared<TextField>(width, height, text, inFamily(family));
}

// Coverage of the field drawn white on black, one value per pixel of the frame.
std::vector<int> drawn(const std::shared_ptr<TextField>& field) {
  Stage stage(kWidth, kHeight, 0x000000);
  stage.addChild(field);
  SoftwareTarget target(kWidth, kHeight);
  target.render(stage);
  // Takes the field off the local stage again; the caller still holds it and can go on measuring
  // it.
  stage.removeChildren();
  // Filled row by row with the top byte of each pixel, so pixel (x, y) is found at y * kWidth + x.
  std::vector<int> coverage;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      coverage.push_back(static_cast<int>(target.pixel(x, y) >> 24));
  return coverage;
}

// Counts pixels above 64 in the columns from x0 up to but not including x1, over the full height.
// The range is cut to the frame, and an empty range gives 0.
int inkIn(const std::vector<int>& coverage, int x0, int x1) {
  int count = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = std::max(0, x0); x < std::min(kWidth, x1); ++x)
      count += coverage[y * kWidth + x] > 64;
  return count;
}

} // namespace

class FontFallbackTest : public ::testing::Test {
protected:
  // Runs before each test. Registering a family drops the fallbacks it had, so faces added by one
  // test do not carry over into the next. Fallbacks are therefore added after their family is
  // registered, in the order they are to be tried.
  void SetUp() override {
    Fonts::registerFamily("SansWithDevanagari", kDroid);
    Fonts::addFallback("SansWithDevanagari", kDevanagari);
    Fonts::registerFamily("DroidOnly", kDroid);
    Fonts::registerFamily("DevanagariOnly", kDevanagari);
    Fonts::registerFamily("LatinOnly", kLatin);
    // Neither of the two has Latin letters.
    Fonts::registerFamily("SansWithDevanagariAndLatin", kDroid);
    Fonts::addFallback("SansWithDevanagariAndLatin", kDevanagari);
    Fonts::addFallback("SansWithDevanagariAndLatin", kLatin);
  }
};

TEST_F(FontFallbackTest, FamilyKeepsItsFacesInOrder) {
  // Neither call changes the list: the first file is already there as a fallback, the second as
  // the main face.
  Fonts::addFallback("SansWithDevanagari", kDevanagari);
  Fonts::addFallback("SansWithDevanagari", kDroid);
  EXPECT_EQ(Fonts::resolveFaces("SansWithDevanagari"), (std::vector<std::string>{kDroid, kDevanagari}))
      << "a file already listed is not added again";
  EXPECT_EQ(Fonts::resolve("SansWithDevanagari"), kDroid);
  Fonts::registerFamily("Replaced", kDroid);
  Fonts::addFallback("Replaced", kDevanagari);
  Fonts::registerFamily("Replaced", kDevanagari);
  EXPECT_EQ(Fonts::resolveFaces("Replaced"), std::vector<std::string>{kDevanagari})
      << "registering a family again makes the file its only one";
}

TEST_F(FontFallbackTest, CharactersTheFirstFaceLacksComeFromTheFallback) {
  const std::string hindi = "हिन्दी";
  const auto withFallback = field(kWidth, kHeight, hindi, "SansWithDevanagari");
  EXPECT_EQ(naturalWidth(hindi, "SansWithDevanagari"), naturalWidth(hindi, "DevanagariOnly"))
      << "the word is shaped by the fallback face alone";
  const int glyphs = inkIn(drawn(withFallback), 0, kWidth);
  const int shaped = inkIn(drawn(field(kWidth, kHeight, hindi, "DevanagariOnly")), 0, kWidth);
  // Needed beside the next check, which would also pass if both fields drew nothing.
  EXPECT_GT(glyphs, 300);
  // Allows a twentieth of difference: with 1000 inked pixels, 50 more or fewer.
  EXPECT_NEAR(glyphs, shaped, shaped / 20) << "the same glyphs as the fallback face draws";
  // The first face sets the line height even though none of the letters come from it.
  EXPECT_EQ(withFallback->textBounds().height, field(kWidth, kHeight, hindi, "DroidOnly")->textBounds().height)
      << "the line keeps the first face's height";
}

TEST_F(FontFallbackTest, MixedLineMeasuresWrapsAndDrawsEachPart) {
  const std::string family = "SansWithDevanagariAndLatin";
  // Each word measures as in the face that has it; the line is the words and two spaces.
  const double latin = naturalWidth("Hindi", "LatinOnly"), hindi = naturalWidth("हिन्दी", "DevanagariOnly"),
               chinese = naturalWidth("中文", "DroidOnly");
  EXPECT_EQ(naturalWidth("Hindi", family), latin);
  EXPECT_EQ(naturalWidth("हिन्दी", family), hindi);
  EXPECT_EQ(naturalWidth("中文", family), chinese);
  // The letters cancel out in the difference and the space between them remains.
  const double space = naturalWidth("a b", "LatinOnly") - naturalWidth("ab", "LatinOnly");
  const double whole = naturalWidth("Hindi हिन्दी 中文", family);
  EXPECT_NEAR(whole, latin + hindi + chinese + 2 * space, 3);

  struct Case {
    const char* rule;
    double room;
    std::vector<std::string> lines;
  };
  // Each box is one unit wider than the text meant to fit in it. The last one has room for the
  // widest single word.
  const Case cases[] = {
      {"a box for the whole line keeps it", whole + 1, {"Hindi हिन्दी 中文"}},
      {"the last word moves down", naturalWidth("Hindi हिन्दी", family) + 1, {"Hindi हिन्दी", "中文"}},
      {"every word on its own line", std::max({latin, hindi, chinese}) + 1, {"Hindi", "हिन्दी", "中文"}},
  };
  for (const Case& c : cases) {
    // The height of 400 leaves room for all three lines, so only the width decides the breaks.
    const auto wrapped = field(c.room, 400, "Hindi हिन्दी 中文", family);
    EXPECT_EQ(wrapped->lines(), c.lines) << c.rule;
    EXPECT_LE(wrapped->textBounds().width, c.room) << c.rule;
  }

  // The box has half the width needed and wrapping is off, so only a smaller font can make the
  // line fit.
  const auto shrinking = field(whole / 2, 60, "Hindi हिन्दी 中文", family);
  shrinking->setWordWrap(false);
  shrinking->setAutoScale(true);
  EXPECT_LT(shrinking->effectiveFontSize(), 40);
  EXPECT_LE(shrinking->textBounds().width, whole / 2);

  const auto ink = drawn(field(kWidth, kHeight, "Hindi हिन्दी 中文", family));
  // Splits the drawn line into three column ranges using the measured widths. Ink in every range
  // shows that each part is drawn where the measuring puts it.
  const int hindiStart = static_cast<int>(latin + space), hindiEnd = hindiStart + static_cast<int>(hindi);
  EXPECT_GT(inkIn(ink, 0, hindiStart), 200) << "Latin";
  EXPECT_GT(inkIn(ink, hindiStart, hindiEnd), 300) << "Devanagari after the Latin";
  EXPECT_GT(inkIn(ink, hindiEnd, static_cast<int>(whole)), 300) << "Chinese after the Devanagari";
  // This check only means something while the line is narrower than the frame; otherwise the range
  // would be empty and count 0 anyway.
  EXPECT_EQ(inkIn(ink, static_cast<int>(whole) + 2, kWidth), 0) << "nothing past the measured width";
}

TEST_F(FontFallbackTest, TextTheFirstFaceCoversIsLaidOutAndDrawnAsWithItAlone) {
  const std::string text = "选择语言 中文 简体中文";
  // The narrow box brings wrapping and scaling into play, so the fallback's mere presence could
  // show in the line breaks, the font size or the bounds.
  const auto alone = field(150, kHeight, text, "DroidOnly");
  const auto withFallback = field(150, kHeight, text, "SansWithDevanagari");
  alone->setAutoScale(true);
  withFallback->setAutoScale(true);
  EXPECT_EQ(withFallback->lines(), alone->lines());
  EXPECT_EQ(withFallback->effectiveFontSize(), alone->effectiveFontSize());
  const Rectangle a = alone->textBounds(), b = withFallback->textBounds();
  EXPECT_EQ((std::vector<double>{b.x, b.y, b.width, b.height}), (std::vector<double>{a.x, a.y, a.width, a.height}));
  // Compares every pixel of the frame with no tolerance, unlike the ink counts above.
  EXPECT_EQ(drawn(withFallback), drawn(alone));
}
