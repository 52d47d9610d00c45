/*
 * Runs the library archives of a generated asset folder through the loader, and skips when that
 * folder is absent. The first test reads each manifest separately and uses it as the list of names
 * the loaded library must resolve. The second dresses a creature, plays it on a stage and renders
 * it in software, so that the picture can be looked at as well as measured.
 */
#include "AnimSupport.h"
#include "GameTesting.h"
#include "engine/assets/ZipArchive.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/render/SoftwareTarget.h"
#include "utils/MovieCreator.h"
#include "zembra/display/Movie.h"
#include "zembra/mold/LibraryMold.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace animtest;
namespace fs = std::filesystem;

namespace {

// Without the environment variable the path is empty, which is no directory, so SetUp skips the
// tests.
fs::path assetsDir() {
  const char* dir = std::getenv("KORVAXA_ASSETS");
  return dir ? fs::path(dir) : fs::path();
}

// Binary mode keeps the bytes exact; a file that cannot be opened yields no bytes.
Bytes fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

zembra::LibraryMold manifestOf(const Bytes& archive) {
  const engine::ZipArchive zip(archive);
  const Bytes json = zip.read("library.json");
  zembra::LibraryMold mold = zembra::LibraryMold::fromJSON(Json::parse(json.begin(), json.end()));
  // The label table is built here because the archive test walks it and asks it for frames.
  for (auto& movie : mold.movies)
    movie->fillLabels();
  return mold;
}

class GeneratedLibraries : public ::testing::Test, public LoopFixture {
protected:
  void SetUp() override {
    if (!fs::is_directory(assetsDir()))
      GTEST_SKIP() << "no generated asset folder";
  }
};

} // namespace

TEST_F(GeneratedLibraries, EveryArchiveLoadsAndEveryNameOfItsManifestResolves) {
  int archives = 0;
  for (const auto& entry : fs::directory_iterator(assetsDir())) {
    if (entry.path().extension() != ".zip")
      continue;
    ++archives;
    const std::string name = entry.path().filename().string();
    const Bytes bytes = fileBytes(entry.path());
    zembra::LibraryMold mold = manifestOf(bytes);
    std::string error;
    const auto library = load(*this, bytes, 1, &error);
    ASSERT_NE(library, nullptr) << name << ": " << error;
    // No group means no images to try. A texture whose symbol is also a movie id is left out,
    // since the movie takes that name and createImage would refuse it.
    if (const auto* group = mold.bestTextureGroupForScaleFactor(1))
      for (const auto& atlas : group->atlases)
        for (const auto& texture : atlas.textures)
          if (!std::any_of(mold.movies.begin(), mold.movies.end(),
                           [&](const auto& m) { return m->id == texture.symbol; })) {
            EXPECT_NO_THROW(library->createImage(texture.symbol)) << name << " " << texture.symbol;
          }
    for (const auto& movieMold : mold.movies) {
      std::shared_ptr<zembra::Movie> movie;
      ASSERT_NO_THROW(movie = library->createMovie(movieMold->id)) << name << " " << movieMold->id;
      // A flipbook is checked for its first layer only; any other movie must have a child for each
      // layer.
      const std::size_t shownLayers = movieMold->flipbook() ? 1 : movieMold->layers.size();
      for (std::size_t l = 0; l < shownLayers; ++l)
        EXPECT_NE(movie->getChildByName(movieMold->layers[l].name), nullptr)
            << name << " " << movieMold->id << " child " << movieMold->layers[l].name;
      for (const auto& [frame, labels] : movieMold->labels)
        for (const auto& label : labels) {
          ASSERT_NO_THROW(movie->goTo(label)) << name << " " << movieMold->id << " " << label;
          // A label may stand on more than one frame, and the lookup yields the lowest. Comparing
          // with the table's key instead would fail for the later ones.
          EXPECT_EQ(movie->frame(), movieMold->frameOfLabel(label)) << name << " " << movieMold->id << " " << label;
        }
    }
    library->dispose();
  }
  int catalogued = 0;
  for (const auto& entry :
       fs::directory_iterator(fs::path(std::getenv("KORVAXA_SOURCE")) / "assets-src" / "libraries")) {
    ++catalogued;
    EXPECT_TRUE(fs::exists(assetsDir() / (entry.path().stem().string() + ".zip"))) << entry.path();
  }
  // Extra archives are allowed, hence at least and not equal.
  EXPECT_GE(archives, catalogued) << "an archive for every library of the catalogue";
}

// Draws each playable creature on "stay" in a look other than the first of every part, and writes the frame to
// a PNG whose path the test reports.
class CreatureStays : public GeneratedLibraries, public ::testing::WithParamInterface<const char*> {};

TEST_P(CreatureStays, InANonDefaultLook) {
  const std::string animal = GetParam();
  const fs::path archive = assetsDir() / (animal + ".zip");
  ASSERT_TRUE(fs::exists(archive));
  std::string error;
  const auto library = load(*this, fileBytes(archive), 1, &error);
  ASSERT_NE(library, nullptr) << error;
  MovieCreator creator(library);
  auto creature = creator.createMovie("char_mc");
  // Frame numbers count from 0, so "head" 6 is its seventh frame.
  const std::pair<const char*, int> look[] = {{"tail", 2},        {"leg2", 3},    {"arm2", 4},
                                              {"body", 5},        {"leg1", 3},    {"arm1", 4},
                                              {"head", 6},        {"on_head", 2}, {"in_front_of_all", 1},
                                              {"above_of_all", 3}};
  for (const auto& [part, frame] : look) {
    auto partMovie = std::dynamic_pointer_cast<zembra::Movie>(creature->childByName(part));
    ASSERT_NE(partMovie, nullptr) << part;
    // The part itself must hold its frame while movies nested in it go on playing; the check on
    // "head" after ten steps relies on this.
    partMovie->goTo(frame).playChildrenOnly();
  }
  creature->loopBetweenFrames("stay", "stay_stop");
  const int start = creature->frame();
  auto stage = std::make_shared<engine::Stage>(800, 600, 0x203040);
  creature->setPosition(400, 480);
  creature->setScale(1.6);
  stage->addChild(creature);
  for (int i = 0; i < 10; ++i)
    loop.advance(1.0 / 30);
  EXPECT_NE(creature->frame(), start) << "on the clock since it reached the stage";
  const auto head = std::dynamic_pointer_cast<zembra::Movie>(creature->childByName("head"));
  EXPECT_EQ(head->frame(), 6);

  engine::SoftwareTarget target(800, 600);
  target.render(*stage);
  // Every fourth pixel both ways gives 200 x 150 = 30000 samples, so 1500 is 5 percent of the
  // picture. A pixel carries alpha in its low byte, so the untouched background 0x203040 reads as
  // 0x203040FF.
  int drawn = 0;
  for (int y = 0; y < 600; y += 4)
    for (int x = 0; x < 800; x += 4)
      drawn += target.pixel(x, y) != 0x203040FFu;
  EXPECT_GT(drawn, 1500) << "the " << animal << " covers part of the frame";
  const fs::path shot = screenshotPath(animal + "_stay_look");
  target.savePNG(shot.string());
  RecordProperty("screenshot", shot.string());
  std::printf("screenshot: %s\n", shot.c_str());
}

// The generator puts the creature's name in the test name in place of an index; such names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Playable, CreatureStays, ::testing::Values("dog", "cat", "rat", "turtle"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
