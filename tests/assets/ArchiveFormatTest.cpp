/*
 * Opens the built library archives and checks that they hold what the game will look up by name.
 * ArchiveFormat reads a zip's raw entries and walks its manifest twice, first gathering the
 * symbols, then checking what refers to them. The other tests go through built::Library and follow
 * references from a movie's layer to the symbol it shows, whose labels or frames they compare with
 * tables here. Those tables repeat names and counts the game relies on, so art and tables have to
 * change together.
 */
#include "BuiltAssets.h"

#include <SDL_image.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <regex>
#include <set>

namespace {

// Each name is both the zip's base name and the ending of a test name, where gtest accepts only
// letters, digits and underscores and wants no repeats.
const char* const kLibraries[] = {"pauseShop",
                                  "menu_ingame",
                                  "dog",
                                  "cat",
                                  "rat",
                                  "turtle",
                                  "africa_enemies",
                                  "asia_enemies",
                                  "europe_enemies",
                                  "namerica_enemies",
                                  "ocean_enemies",
                                  "samerica_enemies"};

class ArchiveFormat : public testing::TestWithParam<const char*> {};

// What the runtime's reader requires of an archive, and what our libraries promise beyond it: PNG atlases of one
// texture group of scale 1, no flipbook layers, labels unique within a movie, every shown symbol present.
TEST_P(ArchiveFormat, FollowsTheLibraryArchiveRules) {
  auto entries = built::entries(built::bytes(built::assets() / (std::string(GetParam()) + ".zip")));
  std::map<std::string, std::vector<std::uint8_t>> byName(entries.begin(), entries.end());
  // The map keeps one entry per name, so a repeated name makes it smaller than the list.
  ASSERT_EQ(byName.size(), entries.size()) << "an entry name stands twice";
  ASSERT_TRUE(byName.count("library.json"));
  ASSERT_TRUE(byName.count("version"));
  EXPECT_EQ(built::text(byName["version"]), "2");

  nlohmann::json manifest = nlohmann::json::parse(built::text(byName["library.json"]));
  EXPECT_EQ(manifest.at("frameRate"), 30);
  ASSERT_TRUE(manifest.at("md5").is_string());
  // Indexing the map with a missing name yields empty bytes, so an archive without this entry
  // fails here unless the manifest's value is empty too.
  EXPECT_EQ(built::text(byName["md5"]), manifest["md5"].get<std::string>());
  // The format may be left out, which counts as png.
  EXPECT_EQ(manifest.value("textureFormat", "png"), "png");

  ASSERT_EQ(manifest.at("textureGroups").size(), 1u);
  const nlohmann::json& group = manifest["textureGroups"][0];
  EXPECT_EQ(group.at("scaleFactor"), 1);
  // Textures and movies share one set of names, because a keyframe's ref does not say which kind
  // it means. A movie named like a texture is therefore an error.
  std::set<std::string> symbols;
  int atlasNumber = 0;
  for (const nlohmann::json& atlas : group.at("atlases")) {
    std::string file = atlas.at("file").get<std::string>();
    // Atlases must be listed in order without gaps: atlas0.png, atlas1.png and so on.
    EXPECT_EQ(file, "atlas" + std::to_string(atlasNumber++) + ".png");
    ASSERT_TRUE(byName.count(file)) << file;
    std::vector<std::uint8_t>& png = byName[file];
    // The 1 lets SDL close the reader itself. The reader does not copy the bytes, so png has to
    // stay alive during the load.
    SDL_Surface* image = IMG_LoadTyped_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1, "PNG");
    ASSERT_NE(image, nullptr) << file << ": " << IMG_GetError();
    for (const nlohmann::json& texture : atlas.at("textures")) {
      std::string symbol = texture.at("symbol").get<std::string>();
      EXPECT_TRUE(symbols.insert(symbol).second) << symbol;
      const nlohmann::json& r = texture.at("rect");
      // The rect is x, y, width, height. Touching the border is allowed: in an atlas 256 wide, x =
      // 200 with width 56 just fits.
      EXPECT_TRUE(r[0] >= 0 && r[1] >= 0 && r[0].get<int>() + r[2].get<int>() <= image->w &&
                  r[1].get<int>() + r[3].get<int>() <= image->h)
          << symbol << " lies outside " << file;
      ASSERT_EQ(texture.at("origin").size(), 2u);
    }
    SDL_FreeSurface(image);
  }
  for (const nlohmann::json& movie : manifest.at("movies")) {
    EXPECT_TRUE(symbols.insert(movie.at("id").get<std::string>()).second) << movie["id"];
  }

  // A second pass, since a movie may show one that is listed after it; the set of symbols must be
  // complete first.
  for (const nlohmann::json& movie : manifest["movies"]) {
    std::string id = movie["id"].get<std::string>();
    ASSERT_FALSE(movie.at("layers").empty()) << id;
    std::vector<std::string> labels = built::labels(movie);
    // Repeated labels collapse in the set, so unequal sizes mean a jump by label would be
    // ambiguous.
    EXPECT_EQ(std::set<std::string>(labels.begin(), labels.end()).size(), labels.size()) << id;
    for (const nlohmann::json& layer : movie["layers"]) {
      EXPECT_FALSE(layer.contains("flipbook")) << id;
      // The frame where the next keyframe must begin. Keyframes start at 0 and leave no gap or
      // overlap: one at index 0 with duration 5 has to be followed by index 5.
      int next = 0;
      for (const nlohmann::json& key : layer.at("keyframes")) {
        EXPECT_EQ(key.at("index"), next) << id << " / " << layer["name"];
        EXPECT_GE(key.at("duration").get<int>(), 1) << id;
        next = key["index"].get<int>() + key["duration"].get<int>();
        // A keyframe without a ref shows nothing and is allowed.
        if (key.contains("ref")) {
          EXPECT_TRUE(symbols.count(key["ref"].get<std::string>())) << id << " shows " << key["ref"];
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLibrary, ArchiveFormat, testing::ValuesIn(kLibraries),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The position in this list selects the matching number in Body::frames, so reordering one without
// the other would check the wrong parts.
const char* const kParts[] = {
    "leg1", "arm1", "tail", "body", "leg2", "arm2", "head", "on_head", "in_front_of_all", "above_of_all"};

struct Body {
  const char* library;
  const char* prefix;
  int frames[10]; // the looks each part needs, in the order of kParts
};

// Playable creatures: every look of their gene tables; continent enemies: every look of their roster rows.
const Body kBodies[] = {
    {"dog", "dog", {11, 9, 10, 9, 11, 9, 12, 7, 11, 7}},
    {"cat", "cat", {11, 10, 10, 8, 11, 10, 11, 7, 11, 8}},
    {"rat", "rat", {10, 10, 10, 10, 10, 10, 11, 8, 10, 7}},
    {"turtle", "turtle", {9, 9, 9, 9, 9, 9, 9, 9, 9, 9}},
    {"europe_enemies", "europe", {10, 11, 10, 9, 10, 11, 11, 2, 2, 3}},
    {"africa_enemies", "africa", {11, 11, 11, 12, 11, 11, 13, 1, 3, 5}},
    {"asia_enemies", "asia", {9, 9, 9, 11, 9, 9, 11, 3, 5, 3}},
    {"samerica_enemies", "samerica", {10, 10, 11, 12, 10, 10, 14, 1, 5, 2}},
    {"ocean_enemies", "ocean", {10, 10, 9, 11, 10, 10, 11, 2, 2, 3}},
    {"namerica_enemies", "namerica", {11, 10, 12, 10, 11, 10, 12, 2, 3, 2}},
};

class CreatureBody : public testing::TestWithParam<Body> {};

TEST_P(CreatureBody, OffersEveryLookAndAction) {
  const Body& body = GetParam();
  built::Library library(body.library);
  const nlohmann::json& charMc = library.movie("char_mc");
  std::vector<std::string> layers = built::layerNames(charMc);
  std::vector<std::string> labels = built::labels(charMc);
  // An action is a stretch between two labels, such as "die" and "die_stop", so both ends have to
  // exist.
  for (const char* action : {"stay", "attack_teeth", "attack_hand", "attack_leg", "defense", "damage", "die", "win"}) {
    for (std::string label : {std::string(action), std::string(action) + "_stop"}) {
      EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label;
    }
  }
  for (int p = 0; p < 10; ++p) {
    ASSERT_NE(std::find(layers.begin(), layers.end(), kParts[p]), layers.end()) << kParts[p];
    // Follows the part's layer in char_mc to the symbol it shows first, which must be a movie, as
    // its frames are the looks.
    std::string partMovie = library.firstRef("char_mc", kParts[p]);
    ASSERT_TRUE(library.movies.count(partMovie)) << kParts[p] << " is not a movie";
    // The code picks a part's look child by the part's frame, so the part has one layer: child i is look i.
    const nlohmann::json& part = library.movie(partMovie);
    ASSERT_EQ(part.at("layers").size(), 1u) << partMovie;
    // A minimum, so extra looks are allowed. The dog's leg1, first in the list, needs 11.
    EXPECT_GE(built::frames(part), body.frames[p]) << partMovie;
  }
  std::string head = library.firstRef("char_mc", "head");
  // A head look is itself an animated movie with actions of its own, so every look is opened.
  // Reading layer 0 is enough because the loop above required a single layer, and at("ref") throws
  // if a look is left empty.
  for (const nlohmann::json& key : library.movie(head)["layers"][0]["keyframes"]) {
    std::string look = key.at("ref").get<std::string>();
    ASSERT_TRUE(library.movies.count(look)) << look << " is not a movie";
    std::vector<std::string> headLabels = built::labels(library.movie(look));
    for (const char* label : {"stay", "stay_stop", "attack_teeth", "attack_teeth_stop", "die", "die_stop"}) {
      EXPECT_NE(std::find(headLabels.begin(), headLabels.end(), label), headLabels.end()) << look << " " << label;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryCreature, CreatureBody, testing::ValuesIn(kBodies),
                         [](const testing::TestParamInfo<Body>& info) { return std::string(info.param.library); });

// A sample of the labels for one creature, four genes and four skills, not its full list.
struct Icons {
  const char* library;
  const char* someGenes[4];
  const char* someSkills[4];
};

const Icons kIcons[] = {
    {"dog",
     {"head1", "head12", "onbody11", "cat"},
     {"ult_dog_head", "buffulthealbats", "special_heal_100", "basic_teeth"}},
    {"cat",
     {"arm10", "above8", "onbody11", "dog"},
     {"ult_cat_leg", "lvl4_buffcritpoison", "special_armstun3", "basic_teethheal"}},
    {"rat",
     {"body10", "onhead8", "leg10", "rat"},
     {"ult_rat_arm", "lvl4_buffhealpoison", "lvl2_head_hitheal", "basic_armstun"}},
    {"turtle",
     {"above9", "onhead9", "above8", "cat"},
     {"ult_turtle_head", "buffultattstunfire", "special_heal_50", "basic_heal"}},
};

class CreatureIcons : public testing::TestWithParam<Icons> {};

TEST_P(CreatureIcons, NameEveryGeneAndSkillByLabel) {
  built::Library library(GetParam().library);
  // Goes from a layer of the given movie to the symbol it shows first and returns that symbol's
  // labels. Gene and skill pictures are frames of such an inner movie, picked by label.
  auto childLabels = [&](const std::string& movie, const char* child) {
    return built::labels(library.movie(library.firstRef(movie, child)));
  };
  std::vector<std::string> geneStates = built::labels(library.movie("genes_icon"));
  // These labels sit on genes_icon itself, unlike the gene names, which sit on its inner "icon"
  // movie.
  for (const char* state : {"idle", "selected", "mutated"}) {
    EXPECT_NE(std::find(geneStates.begin(), geneStates.end(), state), geneStates.end()) << state;
  }
  std::vector<std::string> layers = built::layerNames(library.movie("genes_icon"));
  for (const char* child : {"icon", "lock", "new", "star", "nomoney"}) {
    EXPECT_NE(std::find(layers.begin(), layers.end(), child), layers.end()) << child;
  }
  std::vector<std::string> genes = childLabels("genes_icon", "icon");
  for (const char* gene : GetParam().someGenes) {
    EXPECT_NE(std::find(genes.begin(), genes.end(), gene), genes.end()) << gene;
  }
  std::vector<std::string> skills = childLabels("skill_icon", "icon");
  for (const char* skill : GetParam().someSkills) {
    EXPECT_NE(std::find(skills.begin(), skills.end(), skill), skills.end()) << skill;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPlayableCreature, CreatureIcons, testing::ValuesIn(kIcons),
                         [](const testing::TestParamInfo<Icons>& info) { return std::string(info.param.library); });

TEST(InterfaceLibraries, ButtonsHaveDefaultAndTapAndEffectsPlayAFewFrames) {
  built::Library pauseShop("pauseShop");
  for (const char* button : {"cover_play_btn_1", "menu_about_btn_1", "facebook_bt"}) {
    // Compares the whole list, so an extra label or a changed order fails as well.
    EXPECT_EQ(built::labels(pauseShop.movie(button)), (std::vector<std::string>{"default", "tap"})) << button;
  }
  built::Library menu("menu_ingame");
  int effects = 0;
  for (auto& [id, movie] : menu.movies) {
    if (id.rfind("efx_", 0) == 0) {
      ++effects;
      // At the 30 frames a second the archives declare, this is half a second to one second.
      int frames = built::frames(movie);
      EXPECT_TRUE(frames >= 15 && frames <= 30) << id << " runs " << frames << " frames";
    }
  }
  // An exact count, so adding or removing an effect means changing this number too.
  EXPECT_EQ(effects, 38);
  for (const char* buff : {"buff_numb_01", "buff_numb_02", "buff_numb_03", "buff_03", "buff_04", "buff_05", "buff_07",
                           "buff_08", "buff_09", "buff_10", "buff_13"}) {
    // Looked up among the images, so a movie of the same name would not do.
    EXPECT_TRUE(menu.images.count(buff)) << buff;
  }
}

bool hasLayer(const nlohmann::json& movie, const std::string& name) {
  // Kept in a local so that begin and end below belong to the same vector.
  const std::vector<std::string> layers = built::layerNames(movie);
  return std::find(layers.begin(), layers.end(), name) != layers.end();
}

// What the results and the reward chests look up: the coin and gem icons, the key, the experience bar, the chest
// with its opening animation and button, and the overlay's item icons with their count plate.
TEST(InterfaceLibraries, TheResultsAndChestsFindTheirSymbols) {
  built::Library menu("menu_ingame");
  for (const char* icon : {"main_menu_up_item11", "main_menu_up_item21", "main_menu_up_item31", "main_menu_up_item41",
                           "main_menu_up_item51"})
    EXPECT_TRUE(menu.images.count(icon)) << icon;
  EXPECT_TRUE(menu.movies.count("key_mc"));
  // The lookup is by layer name, so renaming the layer in the art breaks it even if the picture
  // stays the same.
  EXPECT_TRUE(hasLayer(menu.movie("level_bar_mc"), "bar"));
  const nlohmann::json& chest = menu.movie("select_reward");
  EXPECT_TRUE(hasLayer(chest, "bg"));
  EXPECT_TRUE(hasLayer(chest, "btn"));
  EXPECT_GT(built::frames(chest), 1);
  // The opening animation's labels belong to the movie shown in the "bg" layer, not to the chest
  // itself, hence the step through firstRef.
  const std::vector<std::string> bg = built::labels(menu.movie(menu.firstRef("select_reward", "bg")));
  EXPECT_NE(std::find(bg.begin(), bg.end(), "ani"), bg.end());
  EXPECT_NE(std::find(bg.begin(), bg.end(), "ani_stop"), bg.end());

  built::Library overlay("pauseShop");
  const nlohmann::json& items = overlay.movie("itemIcons");
  // The first six frames are the battle items by index; the results reach the others by label.
  EXPECT_EQ(built::frames(items), 10);
  const std::vector<std::string> itemLabels = built::labels(items);
  for (const char* label : {"slot", "battery"})
    EXPECT_NE(std::find(itemLabels.begin(), itemLabels.end(), label), itemLabels.end()) << label;
  EXPECT_TRUE(overlay.movies.count(overlay.firstRef("itemIcons", "bg")));
  EXPECT_TRUE(overlay.movies.count("howMany"));
  // This coin or gem icon is also required of menu_ingame above; each library has to carry its own
  // copy.
  EXPECT_TRUE(overlay.images.count("main_menu_up_item11"));
}

} // namespace
