/*
 * Tests how manifest JSON becomes molds, without archives, decoded textures or a main loop.
 * Reading goes from the library object down through movies, layers and keyframes and then into
 * texture groups; a required key that is absent ends it with a message naming the key and its
 * object. Other tests cover what is computed afterwards: frame counts, label tables, the texture
 * group for a scale and the scale in an atlas name.
 */
#include "AnimSupport.h"
#include "zembra/display/Movie.h"
#include "zembra/mold/AtlasMold.h"
#include "zembra/mold/LibraryMold.h"

#include <gtest/gtest.h>

using namespace animtest;
using zembra::LibraryMold;
using zembra::MovieMold;

namespace {

// Gives the message of a failed read and discards the mold of a successful one.
std::string readError(const Json& o) {
  try {
    LibraryMold::fromJSON(o);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// One object of each level with its required keys, so that erasing a single key is the only reason
// for a read to fail.
Json fullManifest() {
  return manifest(Json::array({movie("m", Json::array({layer("l", Json::array({keyframe(0, 1)}))}))}),
                  Json::array({group(1, "atlas0.png", {"a"})}));
}

} // namespace

// Each case erases one key from the object its pointer selects. The message quotes that object
// alone, not the manifest around it: without "id", the movie is printed with the keys it still
// has.
TEST(Manifest, EachMissingRequiredKeyIsNamedWithTheObjectThatLacksIt) {
  struct Case {
    const char* name;
    Json::json_pointer owner;
    const char* field;
  };
  const Case cases[] = {
      {"frameRate", Json::json_pointer(""), "frameRate"},
      {"md5 although never compared", Json::json_pointer(""), "md5"},
      {"movies", Json::json_pointer(""), "movies"},
      {"textureGroups", Json::json_pointer(""), "textureGroups"},
      {"movie id", Json::json_pointer("/movies/0"), "id"},
      {"movie layers", Json::json_pointer("/movies/0"), "layers"},
      {"layer name", Json::json_pointer("/movies/0/layers/0"), "name"},
      {"layer keyframes", Json::json_pointer("/movies/0/layers/0"), "keyframes"},
      {"keyframe index", Json::json_pointer("/movies/0/layers/0/keyframes/0"), "index"},
      {"keyframe duration", Json::json_pointer("/movies/0/layers/0/keyframes/0"), "duration"},
      {"group scaleFactor", Json::json_pointer("/textureGroups/0"), "scaleFactor"},
      {"group atlases", Json::json_pointer("/textureGroups/0"), "atlases"},
      {"atlas file", Json::json_pointer("/textureGroups/0/atlases/0"), "file"},
      {"atlas textures", Json::json_pointer("/textureGroups/0/atlases/0"), "textures"},
      {"texture symbol", Json::json_pointer("/textureGroups/0/atlases/0/textures/0"), "symbol"},
      {"texture rect", Json::json_pointer("/textureGroups/0/atlases/0/textures/0"), "rect"},
      {"texture origin", Json::json_pointer("/textureGroups/0/atlases/0/textures/0"), "origin"},
  };
  for (const auto& c : cases) {
    Json o = fullManifest();
    o[c.owner].erase(c.field);
    // Dumped after the erasure, because the message shows the object as the reader found it.
    const std::string expected = std::string("Required field '") + c.field + "' not present in " + o[c.owner].dump();
    EXPECT_EQ(readError(o), expected) << c.name;
  }
}

// The input has spaces and the message has none: it is written from the parsed object, not copied
// from the text.
TEST(Manifest, RequiredKeyMessageWritesTheObjectAsCompactJson) {
  EXPECT_EQ(readError(Json::parse(R"({"frameRate": 30, "movies": [], "textureGroups": []})")),
            R"(Required field 'md5' not present in {"frameRate":30,"movies":[],"textureGroups":[]})");
}

// Two keys are missing, and the movie's "id" is reported because the movies are read before
// "textureGroups" is asked for.
TEST(Manifest, ReadingStopsAtTheFirstAbsentKeyInReadingOrder) {
  Json o = fullManifest();
  o.erase("textureGroups");
  o["movies"][0].erase("id");
  EXPECT_NE(readError(o).find("Required field 'id'"), std::string::npos);
}

// A required key has to be there, but its value may be null, at least for "md5".
TEST(Manifest, NullPassesThePresenceTest) {
  Json o = fullManifest();
  o["md5"] = nullptr;
  EXPECT_EQ(readError(o), "");
}

// A textureFormat of null or false counts as not given and becomes "png". isNamespaced is stricter
// than a truth test: the string "true" and the number 1 both leave it false.
TEST(Manifest, OptionalKeysAndTheirDefaults) {
  struct Case {
    const char* name;
    Json extra;
    std::string textureFormat;
    bool isNamespaced;
  };
  const Case cases[] = {
      {"nothing given", Json::object(), "png", false},
      {"atf", {{"textureFormat", "atf"}}, "atf", false},
      {"empty format", {{"textureFormat", ""}}, "png", false},
      {"null format", {{"textureFormat", nullptr}}, "png", false},
      {"false format", {{"textureFormat", false}}, "png", false},
      {"namespaced literal true", {{"isNamespaced", true}}, "png", true},
      {"namespaced as a string", {{"isNamespaced", "true"}}, "png", false},
      {"namespaced as a number", {{"isNamespaced", 1}}, "png", false},
  };
  for (const auto& c : cases) {
    Json o = fullManifest();
    // The extra keys are laid over a complete manifest, so nothing but them can change the result.
    for (auto& [key, value] : c.extra.items())
      o[key] = value;
    const LibraryMold lib = LibraryMold::fromJSON(o);
    EXPECT_EQ(lib.textureFormat, c.textureFormat) << c.name;
    EXPECT_EQ(lib.isNamespaced, c.isNamespaced) << c.name;
  }
}

TEST(Manifest, FlipbookIsThePresenceOfTheKey) {
  struct Case {
    const char* name;
    Json flag;
    bool flipbook;
  };
  const Case cases[] = {{"absent", nullptr, false}, {"true", true, true}, {"false still counts", false, true}};
  for (const auto& c : cases) {
    Json l = layer("l", Json::array({keyframe(0, 1)}));
    // The absent case leaves the key out instead of storing its null, since a key counts here by
    // being there, even with false.
    if (c.name != std::string("absent"))
      l["flipbook"] = c.flag;
    // The second layer has no flag, and the movie is still a flipbook through its first.
    const MovieMold m = MovieMold::fromJSON(movie("m", Json::array({l, layer("b", Json::array())})));
    EXPECT_EQ(m.layers[0].flipbook, c.flipbook) << c.name;
    EXPECT_EQ(m.flipbook(), c.flipbook) << c.name;
  }
}

// The third number of "loc" is ignored: {1, 2, 99} gives x 1 and y 2. "ref" and "label" stay unset
// when absent, so a reader can tell that from given text.
TEST(Manifest, KeyframeDefaultsAndGivenValues) {
  const auto plain = zembra::KeyframeMold::fromJSON(keyframe(3, 4));
  EXPECT_FALSE(plain.ref);
  EXPECT_FALSE(plain.label);
  EXPECT_EQ(plain.scaleX, 1);
  EXPECT_EQ(plain.alpha, 1);
  EXPECT_TRUE(plain.visible);
  EXPECT_TRUE(plain.tweened);
  EXPECT_EQ(plain.ease, 0);

  const auto given = zembra::KeyframeMold::fromJSON(keyframe(2.9, -1.7,
                                                             {{"ref", "img"},
                                                              {"loc", {1, 2, 99}},
                                                              {"scale", {3, 4}},
                                                              {"skew", {0.5, 0.25}},
                                                              {"pivot", {5, 6}},
                                                              {"alpha", 0.5},
                                                              {"visible", false},
                                                              {"ease", -1},
                                                              {"tweened", false},
                                                              {"label", "go"}}));
  EXPECT_EQ(given.index, 2) << "integers cut towards zero";
  EXPECT_EQ(given.duration, -1);
  EXPECT_EQ(given.ref, "img");
  EXPECT_EQ(given.x, 1);
  EXPECT_EQ(given.y, 2);
  EXPECT_EQ(given.scaleY, 4);
  EXPECT_EQ(given.skewX, 0.5);
  EXPECT_EQ(given.pivotY, 6);
  EXPECT_EQ(given.alpha, 0.5);
  EXPECT_FALSE(given.visible);
  EXPECT_EQ(given.ease, -1);
  EXPECT_FALSE(given.tweened);
  EXPECT_EQ(given.label, "go");
}

// Layer "a" covers 10 + 5 = 15 frames and "b" 40, so the movie lasts 40; layers need not be
// equally long. A movie without layers has 0 frames.
TEST(Manifest, FrameCountsAreTheLongestLayer) {
  const MovieMold m =
      MovieMold::fromJSON(movie("m", Json::array({layer("a", Json::array({keyframe(0, 10), keyframe(10, 5)})),
                                                  layer("b", Json::array({keyframe(0, 40)}))})));
  EXPECT_EQ(m.layers[0].frames(), 15);
  EXPECT_EQ(m.layers[1].frames(), 40);
  EXPECT_EQ(m.frames(), 40);
  EXPECT_EQ(MovieMold::fromJSON(movie("empty", Json::array())).frames(), 0);
}

// The only frame is both first and last, so both built-in labels share entry 0. They come before
// the layers' own labels, which follow in layer order.
TEST(Manifest, LabelTableOfAOneFrameMovieInAnnouncementOrder) {
  MovieMold m =
      MovieMold::fromJSON(movie("m", Json::array({layer("a", Json::array({keyframe(0, 1, {{"label", "first"}})})),
                                                  layer("b", Json::array({keyframe(0, 1, {{"label", "second"}})}))})));
  m.fillLabels();
  const std::vector<std::string> expected = {zembra::Movie::FIRST_FRAME, zembra::Movie::LAST_FRAME, "first", "second"};
  EXPECT_EQ(m.labels.at(0), expected);
  EXPECT_EQ(m.labels.size(), 1u);
}

// "x" stands on frames 3 and 5 and yields 3. Layer "a" ends after 5 + 2 = 7 frames, so the last
// frame is 6. An unknown label gives -1 instead of an error.
TEST(Manifest, LabelLookupTakesTheLowestFrame) {
  MovieMold m = MovieMold::fromJSON(
      movie("m", Json::array({layer("a", Json::array({keyframe(0, 3), keyframe(3, 2, {{"label", "x"}}),
                                                      keyframe(5, 2, {{"label", "x"}})})),
                              layer("b", Json::array({keyframe(0, 1, {{"label", "y"}})}))})));
  m.fillLabels();
  EXPECT_EQ(m.frameOfLabel("x"), 3);
  EXPECT_EQ(m.frameOfLabel(zembra::Movie::LAST_FRAME), 6);
  EXPECT_EQ(m.frameOfLabel("y"), 0);
  EXPECT_EQ(m.frameOfLabel("none"), -1);
}

TEST(Manifest, TextureGroupForContentScale) {
  struct Case {
    double scale;
    int chosen;
  };
  const Case cases[] = {{1.8, 1}, {2.0, 2}, {3.5, 2}, {0.5, 1}, {1.0, 1}};
  for (const auto& c : cases) {
    LibraryMold lib = LibraryMold::fromJSON(
        manifest(Json::array(), Json::array({group(2, "atlas0@2x.png", {"a"}), group(1, "atlas0.png", {"a"})})));
    const auto* g = lib.bestTextureGroupForScaleFactor(c.scale);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->scaleFactor, c.chosen) << c.scale;
  }
  LibraryMold none = LibraryMold::fromJSON(manifest());
  // Callers must be ready for null when the manifest has no groups.
  EXPECT_EQ(none.bestTextureGroupForScaleFactor(2), nullptr);
}

TEST(Manifest, AtlasScaleSuffix) {
  struct Case {
    const char* file;
    int scale;
  };
  const Case cases[] = {
      {"atlas0.atf", 1},        {"atlas0@2x.atf", 2}, {"dir/atlas1@12x.png", 12}, {"atlas0@x.png", 1},
      {"atlas0@2x.big.png", 1}, {"atlas0@2x", 2},     {"a.b/atlas0@3x.png", 3},   {"atlas0@2y.png", 1},
      {"atlas02x.png", 1},      {"@4x.png", 4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(zembra::AtlasMold::extractScaleFactor(c.file), c.scale) << c.file;
}
