#include "BuiltAssets.h"
#include "model/creatures/EnemyRoster.h"
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/LibraryBuilder.h"
#include "tools/assetgen/LibraryWriter.h"
#include "tools/assetgen/Trophy.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

Json readJson(const fs::path& path) {
  std::ifstream in(path);
  return Json::parse(in);
}

// One library of the catalogue built in memory, with its pictures at hand.
struct Built {
  explicit Built(const std::string& library)
      : painter(readJson(built::catalogue() / "generator.json").at("labelFont").get<std::string>()) {
    assetgen::LibraryBuilder builder(painter, built::catalogue());
    builder.build(readJson(built::catalogue() / "libraries" / (library + ".json")), writer);
  }

  // The picture a symbol shows first: an image's own, or the first keyframe's of a movie's first layer.
  SDL_Surface* picture(const std::string& symbol) const {
    if (SDL_Surface* pixels = writer.pixels(symbol)) {
      return pixels;
    }
    for (const Json& movie : writer.movies()) {
      if (movie.at("id") == symbol) {
        return picture(movie.at("layers")[0].at("keyframes")[0].at("ref").get<std::string>());
      }
    }
    ADD_FAILURE() << "no symbol " << symbol;
    return nullptr;
  }

  assetgen::Painter painter;
  assetgen::LibraryWriter writer;
};

// A picture as a player sees it: shrunk (or grown) to `size` pixels square, as bytes.
std::vector<double> atSize(SDL_Surface* picture, int size) {
  assetgen::Surface shown = assetgen::Painter::blank(size, size);
  if (picture) {
    assetgen::Canvas(*shown).place(*picture, 0, 0, static_cast<double>(size) / std::max(picture->w, picture->h));
  }
  std::vector<double> out;
  for (int y = 0; y < shown->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(shown->pixels) + y * shown->pitch;
    out.insert(out.end(), row, row + shown->w * 4);
  }
  return out;
}

double difference(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    sum += std::abs(a[i] - b[i]);
  }
  return sum / static_cast<double>(a.size());
}

} // namespace

// Every library that draws a gem draws kind k the same: the top bars of the lab and the map, the gene costs and
// the results; and the four kinds differ from one another.
TEST(IconLooks, EachGemKindHasOneLookInEveryLibrary) {
  struct Drawing {
    const char* library;
    const char* symbols[4];
  };
  const Drawing drawings[] = {
      {"windows", {"main_menu_up_item21", "main_menu_up_item31", "main_menu_up_item41", "main_menu_up_item51"}},
      {"menu_ingame", {"main_menu_up_item21", "main_menu_up_item31", "main_menu_up_item41", "main_menu_up_item51"}},
      {"map", {"up_gem1", "up_gem2", "up_gem3", "up_gem4"}},
  };
  constexpr int kShown = 28;
  std::vector<std::array<std::vector<double>, 4>> looks;
  for (const Drawing& drawing : drawings) {
    Built library(drawing.library);
    std::array<std::vector<double>, 4> kinds;
    for (int k = 0; k < 4; ++k) {
      kinds[k] = atSize(library.picture(drawing.symbols[k]), kShown);
    }
    looks.push_back(std::move(kinds));
  }
  for (size_t d = 1; d < looks.size(); ++d) {
    for (int k = 0; k < 4; ++k) {
      EXPECT_LT(difference(looks[0][k], looks[d][k]), 6.0)
          << "gem kind " << k + 1 << " in " << drawings[d].library << " and " << drawings[0].library;
    }
  }
  for (int a = 0; a < 4; ++a) {
    for (int b = a + 1; b < 4; ++b) {
      EXPECT_GT(difference(looks[0][a], looks[0][b]), 12.0) << "gem kinds " << a + 1 << " and " << b + 1;
    }
  }
}

// At the size the lab and the battle show them, no two skill icons of one creature look alike.
TEST(IconLooks, NoTwoSkillsOfACreatureLookAlike) {
  constexpr int kShown = 40;
  for (const std::string animal : {"dog", "cat", "rat", "turtle"}) {
    Built library(animal);
    const std::string id = animal + "_skill_icons";
    std::vector<std::pair<std::string, std::vector<double>>> icons;
    for (const Json& movie : library.writer.movies()) {
      if (movie.at("id") == id) {
        for (const Json& key : movie.at("layers")[0].at("keyframes")) {
          icons.emplace_back(key.at("label").get<std::string>(),
                             atSize(library.picture(key.at("ref").get<std::string>()), kShown));
        }
      }
    }
    ASSERT_GE(icons.size(), 40u) << animal;
    for (size_t a = 0; a < icons.size(); ++a) {
      for (size_t b = a + 1; b < icons.size(); ++b) {
        EXPECT_GT(difference(icons[a].second, icons[b].second), 3.0)
            << animal << ": " << icons[a].first << " and " << icons[b].first;
      }
    }
  }
}

// The trophy room shows its twelve trophies at 60 x 76; no two look alike there, nor at half that size.
TEST(IconLooks, NoTwoTrophiesLookAlike) {
  const Json table = readJson(built::catalogue() / "textures.json");
  const int w = table.at("trophySize")[0].get<int>(), h = table.at("trophySize")[1].get<int>();
  for (int shown : {h, h / 2}) {
    std::vector<std::pair<std::string, std::vector<double>>> trophies;
    for (const Json& design : table.at("trophies")) {
      assetgen::Surface trophy = assetgen::paintTrophy(w, h, design);
      trophies.emplace_back(design.at("name").get<std::string>(), atSize(trophy.get(), shown));
    }
    ASSERT_EQ(trophies.size(), 12u);
    for (size_t a = 0; a < trophies.size(); ++a) {
      for (size_t b = a + 1; b < trophies.size(); ++b) {
        EXPECT_GT(difference(trophies[a].second, trophies[b].second), 8.0)
            << trophies[a].first << " and " << trophies[b].first << " at " << shown;
      }
    }
  }
}

// The cup panel shows each enemy's portrait at 64 pixels, drawn from the enemy's creature and look: no two enemies
// look alike there, of one continent or of two.
TEST(IconLooks, NoTwoEnemyPortraitsLookAlike) {
  Built map("map");
  std::vector<std::pair<std::string, std::vector<double>>> portraits;
  for (const Json& movie : map.writer.movies()) {
    if (movie.at("id") == "torn_icon") {
      for (const Json& key : movie.at("layers")[0].at("keyframes")) {
        portraits.emplace_back(key.at("label").get<std::string>(),
                               atSize(map.picture(key.at("ref").get<std::string>()), 64));
      }
    }
  }
  ASSERT_EQ(portraits.size(), 120u);
  auto continent = [](const std::string& enemy) { return enemy.substr(0, enemy.find_first_of("0123456789")); };
  for (size_t a = 0; a < portraits.size(); ++a) {
    for (size_t b = a + 1; b < portraits.size(); ++b) {
      const std::string& one = portraits[a].first;
      const std::string& other = portraits[b].first;
      const double apart = difference(portraits[a].second, portraits[b].second);
      EXPECT_GT(apart, continent(one) == continent(other) ? 3.0 : 6.0) << one << " and " << other;
    }
  }
}

// The portraits wear the looks the fights give the enemies.
TEST(IconLooks, PortraitLooksAreTheRostersLooks) {
  const Json enemies = readJson(built::catalogue() / "enemies.json");
  const Json& looks = enemies.at("looks");
  size_t shown = 0;
  for (const EnemyRecord& record : enemyRoster()) {
    if (!looks.contains(record.id)) {
      continue;
    }
    ++shown;
    ASSERT_EQ(record.look.size(), enemies.at("parts").size()) << record.id;
    for (size_t i = 0; i < record.look.size(); ++i) {
      EXPECT_EQ(record.look[i].name, enemies.at("parts")[i].get<std::string>()) << record.id;
      EXPECT_EQ(record.look[i].frame, looks[record.id][i].get<int>()) << record.id << " " << record.look[i].name;
    }
  }
  EXPECT_EQ(shown, looks.size()) << "every portrait is of an enemy of the roster";
}
