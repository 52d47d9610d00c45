/*
 * Checks that the artwork the battle asks for by name exists. The first test boots the game, loads
 * the interface archive, decodes it into a library and then creates each listed movie, image and
 * effect from it, trying the listed labels and children as well. Loading and decoding both finish
 * through callbacks, so frames have to be run between the steps. The second test needs no running
 * game and looks for the arena pictures on disk.
 */
#include "BattleRun.h"
#include "engine/assets/AssetManager.h"
#include "engine/display/Image.h"
#include "zembra/display/Library.h"
#include "zembra/display/LibraryLoader.h"
#include "zembra/display/Movie.h"
#include "zembra/executor/Future.h"

#include <any>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// One movie and what it must offer: the labels it has to be able to jump to, and the children that
// have to be movies themselves. Empty lists mean that creating the symbol is the whole check. A
// name newly used by the scene has to be added to these tables by hand to be covered.
struct MovieNeeds {
  const char* symbol;
  std::vector<const char*> labels;
  std::vector<const char*> children;
};

// What the battle scene looks up in "menu_ingame".
const MovieNeeds interfaceMovies[] = {
    {"skillsBg_mc", {}, {}},
    {"menu_shop_btn_1", {"default", "tap"}, {}},
    {"energy_mc", {"on", "off", "selected"}, {}},
    {"refresh_mc", {"default", "tap"}, {}},
    {"skill_cost_mc", {"on", "off"}, {}},
    {"health_mc", {}, {}},
    {"health_line_white", {}, {}},
    {"vs_mc", {}, {}},
    {"prefight_mc", {"step1", "step1_stop", "step2", "step2_stop", "step3", "step3_stop"}, {}},
    {"getreward_btn", {"default", "tap"}, {}},
    {"efx_15_heal_cool_mov", {}, {}},
    {"winlose_mc", {}, {"tolab_mc", "tomap_mc", "getreward_mc", "winlosetext_mc"}},
    {"winlosetext_mc", {"win", "lose"}, {"win_glow", "lose_glow"}},
    {"tolab_mc", {"default", "tap"}, {}},
    {"tomap_mc", {"default", "tap"}, {}},
    {"getreward_mc", {"default", "tap"}, {}},
};

// These are created as still images, through a different library call from the movies above, so a
// symbol must stand in the table that matches its kind.
const char* const interfaceImages[] = {"light_sp",     "health_sprite_back",
                                       "heart_sp",     "icon_apple",
                                       "icon_android", "icon_flash1",
                                       "buff_numb_01", "buff_numb_02",
                                       "buff_numb_03", "buff_03",
                                       "buff_04",      "buff_05",
                                       "buff_07",      "buff_08",
                                       "buff_09",      "buff_10",
                                       "buff_13"};

// Every effect the actions, the items and the revive play.
const char* const effectMovies[] = {"efx_heal_04",
                                    "efx_buff_heal_09",
                                    "efx_15_heal_cool",
                                    "efx_20_buff_heal_bat",
                                    "efx_25_buff_heal_light",
                                    "efx_defense_05",
                                    "efx_22_defense_cool",
                                    "efx_asid_06",
                                    "efx_debuff_asid_11",
                                    "efx_19_debuff_snake",
                                    "efx_24_debuff_asid_fish",
                                    "efx_buff_attack_10",
                                    "efx_23_buff_attack_fire",
                                    "efx_18_buff_scorp",
                                    "efx_17_critical",
                                    "efx_21_buff_berserk",
                                    "efx_arrows_up_07",
                                    "efx_13_reflect",
                                    "efx_14_reflect_cool",
                                    "efx_16_dodge",
                                    "efx_hand_01",
                                    "efx_30_hand_big",
                                    "efx_33_crab_hand",
                                    "efx_27_hand_x2",
                                    "efx_leg_02",
                                    "efx_31_leg_big",
                                    "efx_34_dino_leg",
                                    "efx_28_leg_x2",
                                    "efx_teeth_03",
                                    "efx_29_teeth_big",
                                    "efx_bloody_08",
                                    "efx_26_teeth_x2",
                                    "efx_32_laser",
                                    "efx_35_grifon",
                                    "efx_stun_12",
                                    "efx_36_saw_hand",
                                    "efx_37_brain_big"};

} // namespace

TEST(BattleCatalogue, EverySymbolLabelAndChildTheBattleUsesResolves) {
  // Boots the game first, since the asset manager used below belongs to it.
  BattleRun run;
  bool loaded = false;
  Main::loadAsset(*Game::assets, "assets/menu_ingame.zip", [&](const std::string&) { loaded = true; });
  // The callback only raises a flag; running frames lets the load finish. Stopping here on failure
  // keeps the next step from reading bytes that never arrived.
  ASSERT_TRUE(run.runUntil([&] { return loaded; }, 2));
  std::shared_ptr<zembra::Library> library;
  // The archive is fetched by its bare name, without the folder or ending used to load it.
  auto future = zembra::LibraryLoader::loadBytes(*Game::assets->getByteArray("menu_ingame"));
  future->succeeded().connect(
      [&](const std::any& value) { library = std::any_cast<std::shared_ptr<zembra::Library>>(value); });
  // The pointer doubles as the signal that decoding is done. Only success is connected, so a
  // failed decode leaves it null and shows up as this wait running out after 2 s.
  ASSERT_TRUE(run.runUntil([&] { return library != nullptr; }, 2));

  for (const MovieNeeds& needs : interfaceMovies) {
    SCOPED_TRACE(needs.symbol);
    std::shared_ptr<zembra::Movie> movie;
    // Must stop the test on failure, because the checks below use the movie. Labels and children
    // use the milder form, so one run lists all that are missing from a movie.
    ASSERT_NO_THROW(movie = library->createMovie(needs.symbol));
    for (const char* label : needs.labels)
      EXPECT_NO_THROW(movie->goTo(label)) << label;
    // The cast gives null for a child of another type, so an image with the right name does not
    // pass as a movie.
    for (const char* child : needs.children)
      EXPECT_NE(dynamic_cast<zembra::Movie*>(movie->getChildByName(child)), nullptr) << child;
  }
  for (const char* image : interfaceImages)
    EXPECT_NO_THROW(library->createImage(image)) << image;
  for (const char* effect : effectMovies) {
    std::shared_ptr<zembra::Movie> movie;
    ASSERT_NO_THROW(movie = library->createMovie(effect)) << effect;
    // An effect plays through once and is then removed, so with a single frame there would be no
    // animation to see.
    EXPECT_GT(movie->numFrames(), 1) << effect << " plays one pass and is removed";
  }
  // Comes last, when the movies created in the loops have already gone out of scope.
  library->dispose();
}

TEST(BattleCatalogue, EveryArenaHasItsPicture) {
  // Reads the folder from the environment, which must therefore be set even though no game is
  // booted here.
  const auto folder = std::filesystem::path(std::getenv("KORVAXA_ASSETS")) / "arenas";
  for (int arena = 1; arena <= 17; ++arena) {
    char name[24];
    // Numbers are padded to two digits: 3 gives "arena_03_opt.jpg". A name takes 16 characters and
    // its terminator, which fits the buffer.
    std::snprintf(name, sizeof name, "arena_%02d_opt.jpg", arena);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / name)) << name;
  }
}
