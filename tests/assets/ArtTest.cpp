/*
 * These tests run the asset generator and its painters on the catalogue and measure the pictures
 * and lettering that come out. Helpers at the top walk the catalogue's JSON and reduce a drawn
 * surface to a share of covered pixels or a plain byte vector, and the tests hold those against
 * thresholds or each other. Lettering is judged through the generator's lettered() list, which has
 * to be read after the drawing calls that fill it. Generated libraries go to a Scratch folder,
 * while the contact sheets are kept beside the built assets.
 */
#include "BuiltAssets.h"
#include "texts/EnglishCatalogue.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/CreatureArt.h"
#include "tools/assetgen/Flag.h"
#include "tools/assetgen/Generator.h"
#include "tools/assetgen/Glyphs.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

using built::Scratch;

// The stream is not checked here: a file that cannot be opened reads as empty input, and parse
// throws on that.
Json readJson(const fs::path& path) {
  std::ifstream in(path);
  return Json::parse(in);
}

// Calls `visit` on every object of every catalogue file.
template <typename Visit> void eachObject(const Json& value, Visit& visit) {
  // An object is visited before its children, so nested objects get their own visit as well.
  if (value.is_object()) {
    visit(value);
  }
  // True for arrays and objects alike; looping over an object yields its values without their
  // keys.
  if (value.is_structured()) {
    for (const Json& inner : value) {
      eachObject(inner, visit);
    }
  }
}

// The visitor is copied once and then passed on by reference, so state it holds carries over from
// file to file. Each file's JSON lives only for its own walk, so a visitor must copy what it wants
// to keep.
template <typename Visit> void eachCatalogueObject(Visit visit) {
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(built::catalogue())) {
    if (entry.path().extension() == ".json") {
      eachObject(readJson(entry.path()), visit);
    }
  }
}

// The texts the catalogue gives the art to carry.
std::set<std::string> catalogueWords() {
  std::set<std::string> words;
  eachCatalogueObject([&](const Json& object) {
    // A key counts only when its value is a string; an object or array under the same key is
    // skipped here, and objects inside it are visited in their own turn.
    for (const char* key : {"word", "title", "text"}) {
      if (object.contains(key) && object[key].is_string()) {
        words.insert(object[key].get<std::string>());
      }
    }
    if (object.contains("words")) {
      for (const Json& word : object["words"]) {
        words.insert(word.get<std::string>());
      }
    }
  });
  return words;
}

// The share of pixels whose alpha is above 128, from 0 to 1. It reads four bytes a pixel with
// alpha last, and the surface must not have a zero side.
double pixelCoverage(SDL_Surface& surface) {
  int covered = 0;
  for (int y = 0; y < surface.h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(surface.pixels) + y * surface.pitch;
    for (int x = 0; x < surface.w; ++x) {
      covered += row[x * 4 + 3] > 128;
    }
  }
  return static_cast<double>(covered) / (surface.w * surface.h);
}

// Rows are copied without the padding that pitch may add, so two vectors are equal exactly when
// the visible pixels of equally sized surfaces are.
std::vector<std::uint8_t> pixelsOf(SDL_Surface& surface) {
  std::vector<std::uint8_t> out;
  for (int y = 0; y < surface.h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(surface.pixels) + y * surface.pitch;
    out.insert(out.end(), row, row + surface.w * 4);
  }
  return out;
}

} // namespace

// Every picture of the whole asset folder is drawn, and every text lettered into one is a word the catalogue
// gives the art: never a symbol name or a frame label.
TEST(GeneratedArt, LettersOnlyTheCatalogueWordsAndNoSymbolName) {
  Scratch out;
  assetgen::Generator generator(built::catalogue(), out.path);
  std::set<std::string> names;
  for (const assetgen::LibraryFacts& facts : generator.run()) {
    names.insert(facts.images.begin(), facts.images.end());
    for (const assetgen::MovieFacts& movie : facts.movies) {
      names.insert(movie.id);
      names.insert(movie.labels.begin(), movie.labels.end());
      names.insert(movie.layers.begin(), movie.layers.end());
    }
  }
  const std::set<std::string> words = catalogueWords();
  // With nothing lettered the loop below would pass without checking a thing.
  ASSERT_FALSE(generator.lettered().empty());
  std::set<std::string> drawn(generator.lettered().begin(), generator.lettered().end());
  for (const std::string& text : drawn) {
    EXPECT_TRUE(words.count(text)) << "lettered \"" << text << "\", which the catalogue does not give";
    EXPECT_FALSE(names.count(text)) << "lettered the name \"" << text << "\"";
  }
  // The loop above only forbids wrong texts; this one proves that the expected buttons are
  // lettered at all.
  for (const char* word : {"PLAY", "ABOUT", "BACK", "CONTINUE", "TO MENU", "TO LAB", "YES", "NO", "OK"}) {
    EXPECT_TRUE(drawn.count(word)) << word;
  }
}

TEST(GeneratedArt, TheDebugBuildLettersEverySymbolName) {
  Scratch out;
  assetgen::Generator generator(built::catalogue(), out.path, {.debugNames = true, .contactSheets = {}});
  assetgen::LibraryFacts facts = generator.library("pauseShop");
  std::set<std::string> drawn(generator.lettered().begin(), generator.lettered().end());
  // Only image names are looked for; the library's movies are not checked.
  for (const std::string& image : facts.images) {
    EXPECT_TRUE(drawn.count(image)) << image;
  }
}

// A button word that has a text key is the English catalogue's text of that key.
TEST(GeneratedArt, KeyedWordsAreTheEnglishTexts) {
  int keyed = 0;
  eachCatalogueObject([&](const Json& object) {
    if (!object.contains("key")) {
      return;
    }
    ++keyed;
    const std::string key = object["key"].get<std::string>();
    const auto found = englishCatalogue().find(key);
    // A failed ASSERT leaves the lambda, not the test: the missing key is never dereferenced
    // below, and the walk goes on with the next object.
    ASSERT_NE(found, englishCatalogue().end()) << key;
    const std::string word = object.value("word", object.value("title", ""));
    EXPECT_EQ(word, std::get<std::string>(found->second)) << key;
  });
  // Guards against a walk that finds no keyed words and so compares nothing.
  EXPECT_GE(keyed, 7);
}

// Shrunk to 40 pixels wide, no two flags look alike.
TEST(GeneratedArt, FlagsAreToldApartAtFortyPixels) {
  const Json table = readJson(built::catalogue() / "textures.json");
  std::vector<std::pair<std::string, std::vector<double>>> small;
  for (const Json& design : table.at("flags")) {
    assetgen::Surface flag = assetgen::paintFlag(96, 64, design);
    // Scaling 96 x 64 by 40/96 gives 40 x 26.67, so 27 rows hold the whole flag.
    assetgen::Surface shrunk = assetgen::Painter::blank(40, 27);
    assetgen::Canvas(*shrunk).place(*flag, 0, 0, 40.0 / 96);
    std::vector<std::uint8_t> bytes = pixelsOf(*shrunk);
    small.emplace_back(design.at("name").get<std::string>(), std::vector<double>(bytes.begin(), bytes.end()));
  }
  ASSERT_EQ(small.size(), 17u);
  for (size_t a = 0; a < small.size(); ++a) {
    for (size_t b = a + 1; b < small.size(); ++b) {
      // The mean absolute difference per byte, alpha included. At 40 x 27 x 4 = 4320 bytes, a mean
      // above 12 needs a sum above 51840.
      double difference = 0;
      for (size_t i = 0; i < small[a].second.size(); ++i) {
        difference += std::abs(small[a].second[i] - small[b].second[i]);
      }
      EXPECT_GT(difference / small[a].second.size(), 12.0) << small[a].first << " and " << small[b].first;
    }
  }
}

TEST(GeneratedArt, EveryGlyphDrawsAShape) {
  for (const std::string& name : assetgen::Glyphs::names()) {
    assetgen::Surface surface = assetgen::Painter::blank(48, 48);
    assetgen::Canvas canvas(*surface);
    assetgen::Glyphs::draw(canvas, name, {24, 24}, 40);
    double coverage = pixelCoverage(*surface);
    // Of 48 x 48 = 2304 pixels, at least 185 and at most 2073 must be covered, which rules out
    // both a blank picture and a filled square.
    EXPECT_GT(coverage, 0.08) << name;
    EXPECT_LT(coverage, 0.9) << name;
  }
  assetgen::Surface surface = assetgen::Painter::blank(8, 8);
  assetgen::Canvas canvas(*surface);
  EXPECT_THROW(assetgen::Glyphs::draw(canvas, "no such glyph", {4, 4}, 8), std::invalid_argument);
}

// Every look of every part of every animal is a picture of its own, and the extras' first look is empty.
TEST(GeneratedArt, EveryLookOfAPartLooksDifferent) {
  const Json body = readJson(built::catalogue() / "bodies" / "creature.json");
  for (const char* animal : {"dog", "cat", "rat", "turtle"}) {
    assetgen::CreatureArt art(assetgen::CreatureArt::parse(animal), {168, 116, 60});
    for (const Json& part : body.at("parts")) {
      const std::string name = part.at("name").get<std::string>();
      const int w = part.at("size")[0].get<int>(), h = part.at("size")[1].get<int>();
      // A part marked plain has an empty look 0, which would fail the coverage check, so its looks
      // run from 1 to 15 and 15 distinct pictures are expected instead of 16.
      const int first = part.value("plain", false) ? 1 : 0;
      std::set<std::vector<std::uint8_t>> looks;
      for (int look = first; look < 16; ++look) {
        assetgen::Surface drawn = art.part(name, look, w, h);
        EXPECT_GT(pixelCoverage(*drawn), 0.05) << animal << " " << name << " " << look;
        // Identical pictures collapse into one set entry, so any repeated look leaves the count
        // below short.
        looks.insert(pixelsOf(*drawn));
      }
      EXPECT_EQ(looks.size(), static_cast<size_t>(16 - first)) << animal << " " << name;
    }
  }
  EXPECT_THROW(assetgen::CreatureArt::parse("unicorn"), std::invalid_argument);
}

// The review sheets of the interface library and of the dog, written beside the screenshots.
TEST(GeneratedArt, ContactSheetsOnRequest) {
  Scratch out;
  const fs::path sheets = built::assets().parent_path() / "screenshots" / "contact-sheets";
  assetgen::Generator generator(built::catalogue(), out.path, {.contactSheets = sheets});
  for (const char* library : {"pauseShop", "dog"}) {
    generator.library(library);
    const fs::path sheet = sheets / (std::string(library) + ".png");
    // This has to stop the test on a missing sheet, since file_size would throw.
    ASSERT_TRUE(fs::exists(sheet)) << sheet;
    EXPECT_GT(fs::file_size(sheet), 50000u) << sheet;
    std::printf("contact sheet: %s\n", sheet.c_str());
  }
  // The same two libraries are drawn in the same order without sheets, so a difference in
  // lettering can only come from the sheets.
  assetgen::Generator plain(built::catalogue(), out.path);
  plain.library("pauseShop");
  plain.library("dog");
  EXPECT_EQ(generator.lettered(), plain.lettered()) << "the sheets' captions are not art";
}
