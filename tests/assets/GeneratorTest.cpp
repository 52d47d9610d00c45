/*
 * Checks that the generator gives repeatable output, leaves unchanged files alone and refuses
 * catalogues that break its rules, then tries the atlas packer and the zip writer on their own.
 * Output goes to Scratch folders and is read back with the built helpers. The refusals are driven
 * by a table, with one named test for each row.
 */
#include "tools/assetgen/Generator.h"

#include "BuiltAssets.h"
#include "tools/assetgen/AtlasPacker.h"
#include "tools/assetgen/ZipWriter.h"

#include <cctype>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using built::Scratch;

// Comparing two fresh runs shows output that varies from run to run; comparing with the build
// shows assets that no longer match the catalogue.
TEST(GeneratorDeterminism, TwoRunsWriteTheSameBytesAsTheBuild) {
  Scratch first, second;
  for (const char* name : {"pauseShop", "dog"}) {
    assetgen::Generator(built::catalogue(), first.path).library(name);
    assetgen::Generator(built::catalogue(), second.path).library(name);
    std::string file = std::string(name) + ".zip";
    std::vector<std::uint8_t> bytes = built::bytes(first.path / file);
    EXPECT_EQ(bytes, built::bytes(second.path / file)) << name;
    EXPECT_EQ(bytes, built::bytes(built::assets() / file)) << name << " differs from the built asset";
  }
}

TEST(GeneratorDeterminism, ARunOverUnchangedFilesWritesNothing) {
  Scratch out;
  assetgen::Generator(built::catalogue(), out.path).library("pauseShop");
  // A second generator shares no object with the first, so it can only learn from the files in the
  // folder that nothing changed.
  assetgen::Generator again(built::catalogue(), out.path);
  again.library("pauseShop");
  EXPECT_EQ(again.written(), 0);
}

// The rule names the test, symbols is a JSON array put into a library file, and message is a part
// of the expected error text.
struct BadCatalogue {
  const char* rule;
  const char* symbols;
  const char* message;
};

const BadCatalogue kBadCatalogues[] = {
    {"a shown symbol must exist",
     R"([{"kind": "movie", "id": "m", "layers": [{"name": "a", "keyframes": [{"index": 0, "duration": 1, "ref": "nope"}]}]}])",
     "movie m shows nope, which the library lacks"},
    {"a symbol name is used once",
     R"([{"kind": "image", "names": ["x"]}, {"kind": "states", "names": ["x"], "labels": ["a"]}])",
     "symbol defined twice: x"},
    {"frame labels are unique", R"([{"kind": "frames", "id": "f", "labels": ["a", "b", "a"]}])",
     "f: a frame label stands twice"},
    {"kinds are known", R"([{"kind": "sprite", "names": ["x"]}])", "unknown symbol kind sprite"},
    {"colours are hex", R"([{"kind": "image", "names": ["x"], "color": "red"}])", "colour must be #rrggbb"},
};

class GeneratorRefuses : public testing::TestWithParam<BadCatalogue> {};

TEST_P(GeneratorRefuses, ACatalogueThatBreaksARule) {
  Scratch catalogue, out;
  // The real settings are copied so that the symbol list is the part of this small catalogue that
  // breaks a rule.
  fs::copy_file(built::catalogue() / "generator.json", catalogue.path / "generator.json");
  catalogue.write("libraries/bad.json", std::string(R"({"library": "bad", "symbols": )") + GetParam().symbols + "}");
  assetgen::Generator generator(catalogue.path, out.path);
  try {
    generator.library("bad");
    // FAIL records the failure and returns without throwing, so the handler below does not see it.
    FAIL() << "accepted: " << GetParam().rule;
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
  // A refused library must not leave an archive behind.
  EXPECT_FALSE(fs::exists(out.path / "bad.zip"));
}

INSTANTIATE_TEST_SUITE_P(Rules, GeneratorRefuses, testing::ValuesIn(kBadCatalogues),
                         [](const testing::TestParamInfo<BadCatalogue>& info) {
                           std::string name;
                           for (const char* c = info.param.rule; *c; ++c) {
                             // GoogleTest accepts no spaces in test names, so "kinds are known"
                             // becomes "kinds_are_known". Rules must still differ after this, as
                             // names have to be unique. The cast is needed because isalnum is
                             // undefined for negative values.
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           }
                           return name;
                         });

TEST(AtlasPacker, SlotsNeverOverlapAndStayInsideTheirAtlas) {
  std::vector<assetgen::AtlasPacker::Size> sizes;
  for (int i = 0; i < 300; ++i) {
    // The remainders give a fixed but uneven mix, 10 to 199 wide and 10 to 179 high: 10 x 10, then
    // 47 x 63, then 84 x 116.
    sizes.push_back({10 + (i * 37) % 190, 10 + (i * 53) % 170});
  }
  assetgen::AtlasPacker packer(512, 512, 2);
  std::vector<assetgen::AtlasPacker::Slot> slots = packer.pack(sizes);
  ASSERT_GT(packer.atlasSizes().size(), 1u) << "the sizes were meant to need several atlases";
  for (size_t a = 0; a < slots.size(); ++a) {
    const auto& atlas = packer.atlasSizes()[slots[a].atlas];
    EXPECT_LE(slots[a].x + sizes[a].width, atlas.width);
    EXPECT_LE(slots[a].y + sizes[a].height, atlas.height);
    EXPECT_LE(atlas.width, 512);
    EXPECT_LE(atlas.height, 512);
    for (size_t b = a + 1; b < slots.size(); ++b) {
      // Two slots are apart when they lie in different atlases or one ends before the other begins
      // on either axis; touching edges count as apart.
      bool apart = slots[a].atlas != slots[b].atlas || slots[a].x + sizes[a].width <= slots[b].x ||
                   slots[b].x + sizes[b].width <= slots[a].x || slots[a].y + sizes[a].height <= slots[b].y ||
                   slots[b].y + sizes[b].height <= slots[a].y;
      ASSERT_TRUE(apart) << a << " overlaps " << b;
    }
  }
  // A width of 600 fits no atlas of 512, so the packer has to refuse it.
  EXPECT_THROW(packer.pack({{600, 10}}), std::invalid_argument);
}

TEST(ZipWriter, KeepsEntryOrderAndBytes) {
  assetgen::ZipWriter zip;
  zip.add("library.json", std::string(R"({"a": 1})"));
  zip.add("version", std::string("2"), false);
  zip.add("atlas0.png", std::vector<std::uint8_t>{0, 1, 2, 255}, false);
  std::vector<std::uint8_t> bytes = zip.finish();
  // Calling finish again must give the same archive, so it may not use up the entries.
  EXPECT_EQ(bytes, zip.finish());
  auto entries = built::entries(bytes);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].first, "library.json");
  EXPECT_EQ(built::text(entries[0].second), R"({"a": 1})");
  EXPECT_EQ(entries[1].first, "version");
  EXPECT_EQ(built::text(entries[1].second), "2");
  EXPECT_EQ(entries[2].second, (std::vector<std::uint8_t>{0, 1, 2, 255}));
}

} // namespace
