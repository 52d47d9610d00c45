/*
 * Checks how a TextField lays out its text: shrinking to fit, wrapping, Thai line breaks, line
 * spacing and automatic box size. The tests read the layout through lines(), textBounds() and the
 * box size, without a stage or a renderer. Expected widths are measured with the same font rather
 * than written as numbers, and the fixture registers the fonts before each test.
 */
#include "engine/display/TextField.h"

#include "Fixtures.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

TextFormat arimo(double size, double leading = 0) {
  TextFormat f;
  f.font = "ArimoBold";
  f.size = size;
  f.leading = leading;
  return f;
}

// Starts from an empty box and lets it grow sideways, so the box width becomes the width the text
// needs on one line.
double naturalWidth(const std::string& text, const TextFormat& format) {
  TextField probe(0, 0, text, format);
  probe.setAutoSize(AutoSize::Horizontal);
  return probe.boxWidth();
}

} // namespace

class TextFieldTest : public ::testing::Test {
protected:
  void SetUp() override { fixtures::registerFonts(); }
};

TEST_F(TextFieldTest, ShrinksUntilTheTextFitsItsBox) {
  struct Case {
    const char* rule;
    const char* text;
    bool autoScale;
    bool shrinks;
  };
  const Case cases[] = {
      {"a long text shrinks", "Continue the adventure now", true, true},
      {"a text that fits keeps its size", "Go", true, false},
      {"without auto-scale the size stays", "Continue the adventure now", false, false},
  };
  for (const Case& c : cases) {
    TextField field(120, 40, c.text, arimo(35, -4));
    field.setAutoScale(c.autoScale);
    // The format asks for size 35, so anything smaller means the text was shrunk.
    EXPECT_EQ(field.effectiveFontSize() < 35, c.shrinks) << c.rule;
    if (c.autoScale) {
      const Rectangle t = field.textBounds();
      EXPECT_LE(t.width, 120) << c.rule;
      EXPECT_LE(t.height, 40) << c.rule;
      EXPECT_GE(t.x, 0) << c.rule;
    }
    EXPECT_EQ(field.width(), 120) << c.rule; // the box, not the glyphs
  }
}

TEST_F(TextFieldTest, WrapsAtSpacesAndHonoursLineBreaks) {
  const TextFormat format = arimo(20);
  // One unit more than "alpha beta" needs, so those two words fit despite rounding while a third
  // must wrap.
  const double room = naturalWidth("alpha beta", format) + 1;
  struct Case {
    const char* rule;
    const char* text;
    bool wordWrap;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"the word that overflows starts the next line", "alpha beta gamma", true, {"alpha beta", "gamma"}},
      {"a line break always breaks", "alpha\nbeta", true, {"alpha", "beta"}},
      {"no wrap keeps one line", "alpha beta gamma", false, {"alpha beta gamma"}},
      {"a Latin word longer than the box is not cut", "alphabetagammadelta", true, {"alphabetagammadelta"}},
  };
  for (const Case& c : cases) {
    TextField field(room, 200, c.text, format);
    field.setWordWrap(c.wordWrap);
    EXPECT_EQ(field.lines(), c.lines) << c.rule;
  }
}

TEST_F(TextFieldTest, ThaiBreaksBetweenLetterClusters) {
  TextFormat format = arimo(24);
  format.font = "GarudaBold";
  const std::string text = "ภาษาไทยเป็นภาษาที่สวยงามมาก";
  TextField field(90, 400, text, format);
  const auto& lines = field.lines();
  ASSERT_GT(lines.size(), 1u);
  // Collects the lines so the final comparison can show that breaking neither loses nor repeats a
  // byte.
  std::string joined;
  for (const auto& line : lines) {
    EXPECT_FALSE(line.empty());
    EXPECT_LE(naturalWidth(line, format), 90) << line;
    joined += line;
    // No line starts with a mark that belongs to the letter before it (sara i, mai ek, sara am ...).
    const std::string marks[] = {"ิ", "ี", "่", "้", "ั", "ำ", "็"};
    // With a start of 0, rfind looks at the beginning of the line only, so it returns 0 exactly
    // when the line opens with the mark.
    for (const auto& mark : marks)
      EXPECT_NE(line.rfind(mark, 0), 0u) << line;
    // No line ends with a vowel written before its consonant.
    const std::string leading[] = {"เ", "แ", "โ", "ใ", "ไ"};
    // The size is checked before the subtraction, which would wrap around on a line shorter than
    // the vowel and make compare throw.
    for (const auto& vowel : leading)
      EXPECT_FALSE(line.size() >= vowel.size() && line.compare(line.size() - vowel.size(), vowel.size(), vowel) == 0)
          << line;
  }
  EXPECT_EQ(joined, text);
}

TEST_F(TextFieldTest, LeadingMovesLinesCloser) {
  TextField normal(300, 300, "one\ntwo", arimo(30));
  TextField closer(300, 300, "one\ntwo", arimo(30, -4));
  // Two lines have one gap between them, so a leading of -4 takes 4 off the height once.
  EXPECT_DOUBLE_EQ(normal.textBounds().height - closer.textBounds().height, 4);
  // Centred vertically in the box.
  EXPECT_DOUBLE_EQ(closer.textBounds().y * 2 + closer.textBounds().height, 300);
}

TEST_F(TextFieldTest, AutoSizeFollowsTheText) {
  // The box starts far too small for the word, so both sizes must come from the text.
  TextField field(10, 10, "Ελληνικά", arimo(20));
  field.setAutoSize(AutoSize::BothDirections);
  EXPECT_GT(field.boxWidth(), 50);
  EXPECT_GT(field.boxHeight(), 15);
  EXPECT_EQ(field.width(), field.boxWidth());
}
