#pragma once

#include "engine/display/DisplayObject.h"

#include <string>
#include <vector>

// A shown text with something drawn over its laid-out lines: the covering object is drawn after it (painter's
// order) and its opaque pixels fall on a noticeable part of the text's area.
struct CoveredText {
  std::string text;
  std::string textPath;
  std::string coverPath;
  // The part of the text's area covered, 0..1.
  double share = 0;
};

// A cover that the screen's layout intends, and why: a text whose path ends `textPath` may lie under an object
// whose path ends `coverPath`.
struct AllowedCover {
  std::string textPath;
  std::string coverPath;
  std::string why;
};

// Every text below `root` covered by a later element, except the allowed ones; with `textsOf`, only the texts
// below it (a panel laid over the screen, which covers the texts beneath by design). Objects hidden or faded out
// (alpha under 0.1 along their path) neither cover nor count.
std::vector<CoveredText> coveredTexts(engine::DisplayObject& root, const std::vector<AllowedCover>& allowed = {},
                                      const engine::DisplayObject* textsOf = nullptr);

// One line per cover, for a test's failure message.
std::string describe(const std::vector<CoveredText>& covers);
