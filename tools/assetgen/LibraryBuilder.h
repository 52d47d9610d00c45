#pragma once

#include "tools/assetgen/LibraryWriter.h"
#include "tools/assetgen/Painter.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace assetgen {

// What a generated movie offers to the code that looks it up.
struct MovieFacts {
  std::string id;
  int frames = 0;
  std::vector<std::string> labels; // in frame order
  std::vector<std::string> layers; // back to front
};

struct LibraryFacts {
  std::string name;
  std::vector<std::string> images;
  std::vector<MovieFacts> movies;
};

// The frames, labels and layer names of a manifest movie object.
MovieFacts factsOf(const nlohmann::ordered_json& movie);

// Turns one library entry of the catalogue into symbols. The entry is {"library": name, "symbols": [...]}, each
// symbol group having a "kind":
//   "image"    "names" drawn as shapes of "size", "color", "shape", "origin" ("center" or "topLeft"), "turn",
//              marked with the glyph of "icons" or the word of "words" (lists that run beside "names")
//   "frames"   a movie "id" with one frame per entry of "labels", each frame its own picture: the glyph that
//              "icons" gives the label; with "art" "genes" the body part the gene label names ("head3" is look 2
//              of the head of "animal", an animal's name that animal's head in its colour of "portraits" in
//              animals.json); with "art" "skills" the glyphs of the "skillKeywords" of animals.json found in
//              the label; with "art" "portraits" the enemy the label names, its continent's creature in its
//              fur wearing the look of enemies.json, on the backdrop of its place in the cup; with "art"
//              "snow" a frame of a screen's snow; in any art a label that "icons" names shows that glyph
//   "states"   movies "names" with one stretch of "frames" frames per entry of "labels" on a layer "bg", and the
//              named "children" (a "ref" to another symbol, or a picture of their own) over every frame; drawn
//              as a "style" "button" (the default: "word" or "icon" on a face that sits down on "tap"), "panel"
//              (with its "title"), "plate" or "icon" (the glyph alone); a button's word lies inside its
//              "caption" ([x, y, width, height, degrees]), the plate the game lays over it in other languages
//   "effect"   movies "names" of "frames" frames: a picture that grows and fades, marked with the glyph of
//              "icons" (a list beside "names")
//   "creature" the body movie "char_mc" with its part movies and look variants of "animal" in fur "color",
//              shaped by the "body" file
//   "movie"    a manifest movie given as it stands ("id", "layers")
// Every keyframe "ref" must name a symbol of the library; throws std::runtime_error otherwise.
class LibraryBuilder {
public:
  LibraryBuilder(Painter& painter, std::filesystem::path catalogueDir);

  LibraryFacts build(const nlohmann::ordered_json& entry, LibraryWriter& writer);

private:
  enum class Style { Plate, Button, Panel, Icon };
  struct Look {
    Look(int w, int h, Colour c, Shape s, bool tl, Style st = Style::Plate)
        : width(w), height(h), colour(c), shape(s), topLeft(tl), style(st) {}
    int width;
    int height;
    Colour colour;
    Shape shape;
    bool topLeft;
    Style style;
    Marking marking;
    std::string title;
    bool pressed = false;
  };
  Look lookOf(const nlohmann::ordered_json& group, const Look& fallback) const;
  void addPicture(LibraryWriter& writer, const std::string& symbol, const Look& look);
  void addPicture(LibraryWriter& writer, const std::string& symbol, Surface pixels, const Look& look);
  Surface geneIcon(const nlohmann::ordered_json& group, const std::string& label, const Look& look);
  Surface skillIcon(const nlohmann::ordered_json& group, const std::string& label, const Look& look);
  Surface portrait(const std::string& enemy, const Look& look);
  nlohmann::ordered_json keyframe(const LibraryWriter& writer, int index, int duration, const std::string& ref) const;

  void images(const nlohmann::ordered_json& group, LibraryWriter& writer);
  void frames(const nlohmann::ordered_json& group, LibraryWriter& writer);
  void states(const nlohmann::ordered_json& group, LibraryWriter& writer);
  void effects(const nlohmann::ordered_json& group, LibraryWriter& writer);
  void creature(const nlohmann::ordered_json& group, LibraryWriter& writer);
  void movie(const nlohmann::ordered_json& group, LibraryWriter& writer);
  void addMovie(LibraryWriter& writer, nlohmann::ordered_json movie);

  Painter& painter_;
  std::filesystem::path catalogueDir_;
  std::vector<nlohmann::ordered_json> movies_;
};

} // namespace assetgen
