/*
 * Turns one library entry of the catalogue into drawn pictures and keyframed movies, hands both to
 * a LibraryWriter and returns the facts of what was built. build() passes each symbol group to the
 * method for its kind, which reads the group into a Look, has Painter or CreatureArt draw it, adds
 * the picture and then lays out the keyframes that show it. The order counts, because keyframe()
 * asks the writer for the picture's origin. Movies go through addMovie(), which also keeps a copy
 * in movies_; once all groups are done, build() checks the references in those copies and derives
 * the facts from them. Bad catalogue data ends the build with an exception.
 */
#include "tools/assetgen/LibraryBuilder.h"

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/CreatureArt.h"
#include "tools/assetgen/Glyphs.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

namespace assetgen {

using Json = nlohmann::ordered_json;
using Ordered = nlohmann::ordered_json;

namespace {

Json readJson(const std::filesystem::path& path) {
  std::ifstream in(path);
  // A failed open is reported here with its path; otherwise it would surface below as a parse
  // error on empty input.
  if (!in) {
    throw std::runtime_error("cannot read " + path.string());
  }
  try {
    return Json::parse(in);
  } catch (const Json::exception& e) {
    // The parser's message knows only a position in the text, so the path goes in front of it.
    // Errors from reading keys later, outside this function, do not get the path.
    throw std::runtime_error(path.string() + ": " + e.what());
  }
}

// The entry for name i of a list that runs beside "names", empty without the list.
std::string beside(const Json& group, const char* key, size_t i) {
  // The bounds-checked at() makes a list shorter than its names throw instead of reading past the
  // end. Only a wholly absent list gives the empty string.
  return group.contains(key) ? group[key].at(i).get<std::string>() : std::string();
}

// Lets a group name one symbol by "id" or several by "names". When both are present "id" wins, and
// when neither is, at() throws.
std::vector<std::string> namesOf(const Json& group) {
  if (group.contains("id")) {
    return {group.at("id").get<std::string>()};
  }
  return group.at("names").get<std::vector<std::string>>();
}

// Builds the two-element array used for loc, scale and pivot. Whole numbers are stored as
// integers, so 12.0 is written as 12, while 12.5 stays a floating-point value.
Ordered pair(double x, double y) {
  auto n = [](double v) -> Ordered {
    if (v == static_cast<double>(static_cast<long long>(v))) {
      return static_cast<long long>(v);
    }
    return v;
  };
  return Ordered::array({n(x), n(y)});
}

// One stretch of a body or head movie: its label (and the label's "_stop" on its last frame) and the pose reached
// halfway through it.
struct Action {
  // The defaults describe the rest pose: no offset, full size, opaque. `parts` holds a further
  // offset per rig part, which is added to dx and dy for that part alone.
  std::string label;
  int frames = 0;
  double dx = 0, dy = 0, scale = 1, alpha = 1;
  std::map<std::string, std::pair<double, double>> parts;
};

std::vector<Action> actionsOf(const Json& list) {
  std::vector<Action> actions;
  for (const Json& a : list) {
    Action action;
    action.label = a.at("label").get<std::string>();
    action.frames = a.at("frames").get<int>();
    // Each action becomes three keyframes of frames/2, frames - 1 - frames/2 and 1 frames. Three
    // frames give 1, 1, 1; two would give 1, 0, 1, leaving the pose no frame to show in.
    if (action.frames < 3) {
      throw std::runtime_error("action " + action.label + " needs at least 3 frames");
    }
    if (a.contains("offset")) {
      action.dx = a["offset"][0].get<double>();
      action.dy = a["offset"][1].get<double>();
    }
    action.scale = a.value("scale", 1.0);
    action.alpha = a.value("alpha", 1.0);
    // The object is held in a named variable because items() only refers to it; called on the
    // temporary that value() returns, it would leave the loop reading a destroyed object.
    Json parts = a.value("parts", Json::object());
    for (auto& [part, offset] : parts.items()) {
      action.parts[part] = {offset[0].get<double>(), offset[1].get<double>()};
    }
    actions.push_back(std::move(action));
  }
  return actions;
}

} // namespace

// Reads a movie's length, layer names and labels back out of its finished JSON, so hand-written
// and generated movies are measured the same way.
MovieFacts factsOf(const Ordered& movie) {
  MovieFacts facts;
  facts.id = movie.at("id").get<std::string>();
  // Keyed by frame number so that labels come out in playing order even when they stand on
  // different layers. Labels on the same frame keep the order of their layers.
  std::map<int, std::vector<std::string>> byFrame;
  for (const Ordered& layer : movie.at("layers")) {
    facts.layers.push_back(layer.at("name").get<std::string>());
    const Ordered& keys = layer.at("keyframes");
    if (!keys.empty()) {
      // A layer ends where its last keyframe does: index 20 with duration 4 makes 24 frames. The
      // movie is as long as its longest layer. This relies on keyframes standing in ascending
      // order, since only the last one is looked at.
      facts.frames = std::max(facts.frames, keys.back().at("index").get<int>() + keys.back().at("duration").get<int>());
    }
    for (const Ordered& key : keys) {
      if (key.contains("label")) {
        byFrame[key.at("index").get<int>()].push_back(key.at("label").get<std::string>());
      }
    }
  }
  for (auto& [frame, labels] : byFrame) {
    facts.labels.insert(facts.labels.end(), labels.begin(), labels.end());
  }
  return facts;
}

LibraryBuilder::LibraryBuilder(Painter& painter, std::filesystem::path catalogueDir)
    : painter_(painter), catalogueDir_(std::move(catalogueDir)) {}

// Overlays the keys a group has on the caller's defaults, so each symbol kind can have its own
// size, colour and shape. `pressed` is not read from the catalogue; it stays as the fallback has
// it until states() sets it.
LibraryBuilder::Look LibraryBuilder::lookOf(const Json& group, const Look& fallback) const {
  Look look = fallback;
  if (group.contains("size")) {
    look.width = group["size"][0].get<int>();
    look.height = group["size"][1].get<int>();
  }
  if (group.contains("color")) {
    look.colour = Colour::parse(group["color"].get<std::string>());
  }
  if (group.contains("shape")) {
    look.shape = parseShape(group["shape"].get<std::string>());
  }
  if (group.contains("origin")) {
    std::string origin = group["origin"].get<std::string>();
    // An unknown word is refused, because the comparison below would otherwise take a misspelt
    // topLeft for center.
    if (origin != "center" && origin != "topLeft") {
      throw std::runtime_error("origin must be center or topLeft: " + origin);
    }
    look.topLeft = origin == "topLeft";
  }
  if (group.contains("style")) {
    std::string style = group["style"].get<std::string>();
    const std::map<std::string, Style> styles = {
        {"button", Style::Button}, {"panel", Style::Panel}, {"plate", Style::Plate}, {"icon", Style::Icon}};
    auto found = styles.find(style);
    if (found == styles.end()) {
      throw std::runtime_error("style must be button, panel, plate or icon: " + style);
    }
    look.style = found->second;
  }
  // Unlike the keys above, word, icon and title do not fall back to the caller's Look: a group
  // without them gets empty ones.
  look.marking.word = group.value("word", "");
  look.marking.icon = group.value("icon", "");
  if (group.contains("iconColor")) {
    look.marking.iconColour = Colour::parse(group["iconColor"].get<std::string>());
  }
  if (group.contains("caption")) {
    const std::vector<double> plate = group["caption"].get<std::vector<double>>();
    // The five numbers are positional, so the count is checked before plate[0] to plate[4] are
    // read by index.
    if (plate.size() != 5) {
      throw std::runtime_error("caption must be [x, y, width, height, degrees]");
    }
    look.marking.caption = CaptionPlate{plate[0], plate[1], plate[2], plate[3], plate[4]};
  }
  look.title = group.value("title", "");
  return look;
}

// Picks the painter call for the look's style and passes the result to the overload below. Each
// style uses only part of the Look: a panel takes the title but no shape or marking, an icon takes
// no colour beyond what its marking holds.
void LibraryBuilder::addPicture(LibraryWriter& writer, const std::string& symbol, const Look& look) {
  switch (look.style) {
  case Style::Plate:
    addPicture(writer, symbol, painter_.plate(look.width, look.height, look.colour, look.shape, look.marking), look);
    break;
  case Style::Button:
    addPicture(writer, symbol,
               painter_.button(look.width, look.height, look.colour, look.shape, look.pressed, look.marking), look);
    break;
  case Style::Panel:
    addPicture(writer, symbol, painter_.panel(look.width, look.height, look.colour, look.title), look);
    break;
  case Style::Icon:
    addPicture(writer, symbol, painter_.glyph(look.width, look.height, look.marking), look);
    break;
  }
}

// The one place where pixels reach the writer, whichever method drew them. The name tag has to
// come first, since the surface is moved away in the last call.
void LibraryBuilder::addPicture(LibraryWriter& writer, const std::string& symbol, Surface pixels, const Look& look) {
  painter_.nameTag(*pixels, symbol);
  // The registration point is the top left corner or the middle, in the picture's own pixels: a
  // centred 64 by 50 picture registers at 32, 25.
  double ox = look.topLeft ? 0 : look.width / 2.0;
  double oy = look.topLeft ? 0 : look.height / 2.0;
  writer.addImage(symbol, std::move(pixels), ox, oy);
}

// Builds the part all keyframes share; callers add label, loc, scale or alpha to it. An empty ref
// is allowed and gives a keyframe that shows nothing for its duration.
Ordered LibraryBuilder::keyframe(const LibraryWriter& writer, int index, int duration, const std::string& ref) const {
  Ordered key = {{"index", index}, {"duration", duration}};
  if (!ref.empty()) {
    key["ref"] = ref;
    // A layer gives its display the keyframe's pivot, so an image keeps its registration point only through it.
    auto [ox, oy] = writer.origin(ref);
    // A zero origin is left out, so pictures registered at the top left add no pivot to the JSON.
    if (ox != 0 || oy != 0) {
      key["pivot"] = pair(ox, oy);
    }
  }
  return key;
}

// All movies must be added through here and not straight to the writer, or build() would neither
// check their references nor report their facts. The copy is taken first because the second line
// moves the movie away.
void LibraryBuilder::addMovie(LibraryWriter& writer, Ordered movie) {
  movies_.push_back(movie);
  writer.addMovie(std::move(movie));
}

LibraryFacts LibraryBuilder::build(const Json& entry, LibraryWriter& writer) {
  // Movies of an earlier build() would otherwise be checked against this writer and counted in
  // this library's facts.
  movies_.clear();
  LibraryFacts facts;
  facts.name = entry.at("library").get<std::string>();
  for (const Json& group : entry.at("symbols")) {
    std::string kind = group.at("kind").get<std::string>();
    if (kind == "image") {
      images(group, writer);
    } else if (kind == "frames") {
      frames(group, writer);
    } else if (kind == "states") {
      states(group, writer);
    } else if (kind == "effect") {
      effects(group, writer);
    } else if (kind == "creature") {
      creature(group, writer);
    } else if (kind == "movie") {
      movie(group, writer);
    } else {
      throw std::runtime_error(facts.name + ": unknown symbol kind " + kind);
    }
  }
  // References are checked after the last group, against the finished set of symbols. A keyframe
  // without a ref is a deliberately empty one and is passed over.
  for (const Ordered& m : movies_) {
    for (const Ordered& layer : m.at("layers")) {
      for (const Ordered& key : layer.at("keyframes")) {
        if (key.contains("ref") && !writer.hasSymbol(key["ref"].get<std::string>())) {
          throw std::runtime_error(fmt::format("{}: movie {} shows {}, which the library lacks", facts.name,
                                               m["id"].get<std::string>(), key["ref"].get<std::string>()));
        }
      }
    }
    facts.movies.push_back(factsOf(m));
  }
  return facts;
}

void LibraryBuilder::images(const Json& group, LibraryWriter& writer) {
  // Defaults for a plain picture: 64 by 64, grey, round, registered at its centre.
  Look look = lookOf(group, {64, 64, Colour{128, 128, 128}, Shape::Round, false});
  double turn = group.value("turn", 0.0);
  std::vector<std::string> names = namesOf(group);
  for (size_t i = 0; i < names.size(); ++i) {
    Look each = look;
    // Gives each name a colour of its own from one entry: with a turn of 30 the first keeps the
    // group's colour, the second is turned by 30 and the third by 60. Without "turn" all share one
    // colour.
    each.colour = look.colour.turned(turn * static_cast<double>(i));
    // Icon and word come from the lists that run beside the names and replace whatever lookOf()
    // read for the whole group.
    each.marking.icon = beside(group, "icons", i);
    each.marking.word = beside(group, "words", i);
    addPicture(writer, names[i], each);
  }
}

// Makes one movie with a one-frame keyframe per label, so that a frame can be picked by its label.
// Each frame has its own picture, named by id and label: "slot" with the label "empty" gives
// slot_empty.
void LibraryBuilder::frames(const Json& group, LibraryWriter& writer) {
  std::string id = group.at("id").get<std::string>();
  Look look = lookOf(group, {48, 48, Colour{90, 120, 200}, Shape::Round, false});
  double turn = group.value("turn", 0.0);
  std::vector<std::string> labels = group.at("labels").get<std::vector<std::string>>();
  // Labels must be unique because they serve twice, as the frame's label and as the end of its
  // picture's symbol name; a repeated one would give two pictures the same name.
  if (std::set<std::string>(labels.begin(), labels.end()).size() != labels.size()) {
    throw std::runtime_error(id + ": a frame label stands twice");
  }
  std::string art = group.value("art", "icons");
  // Checked before anything is drawn, because the chain below ends in a plain else that would draw
  // an unknown art as icons.
  if (art != "icons" && art != "genes" && art != "skills" && art != "portraits" && art != "snow") {
    throw std::runtime_error(id + ": art must be icons, genes, skills, portraits or snow: " + art);
  }
  Json icons = group.value("icons", Json::object());
  Ordered keys = Ordered::array();
  for (size_t i = 0; i < labels.size(); ++i) {
    std::string symbol = id + "_" + labels[i];
    Look each = look;
    each.colour = look.colour.turned(turn * static_cast<double>(i));
    // A label that "icons" names takes its glyph in any art, for frames such as an empty slot's.
    if (icons.contains(labels[i])) {
      each.marking.icon = icons[labels[i]].get<std::string>();
      addPicture(writer, symbol, each);
    } else if (art == "genes") {
      addPicture(writer, symbol, geneIcon(group, labels[i], each), each);
    } else if (art == "skills") {
      addPicture(writer, symbol, skillIcon(group, labels[i], each), each);
    } else if (art == "portraits") {
      addPicture(writer, symbol, portrait(labels[i], each), each);
    } else if (art == "snow") {
      addPicture(writer, symbol, Painter::snow(each.width, each.height, static_cast<unsigned>(i)), each);
    } else {
      addPicture(writer, symbol, each);
    }
    // The picture has been added by whichever branch ran, so its origin can be looked up for the
    // pivot here.
    Ordered key = keyframe(writer, static_cast<int>(i), 1, symbol);
    key["label"] = labels[i];
    keys.push_back(std::move(key));
  }
  addMovie(writer, {{"id", id}, {"layers", {{{"name", group.value("layer", "art")}, {"keyframes", keys}}}}});
}

// Builds a movie per name in which each label holds its face for a stretch of frames, with
// optional child layers on top of it.
void LibraryBuilder::states(const Json& group, LibraryWriter& writer) {
  Look look = lookOf(group, {120, 50, Colour{60, 140, 90}, Shape::Round, false, Style::Button});
  std::vector<std::string> labels = group.at("labels").get<std::vector<std::string>>();
  // Frames per state. With 5 frames and 4 labels the movie is 20 long and the third state starts
  // at frame 10.
  int stretch = group.value("frames", 1);
  int total = stretch * static_cast<int>(labels.size());
  for (const std::string& id : namesOf(group)) {
    Ordered layers = Ordered::array();
    Ordered bg = Ordered::array();
    for (size_t i = 0; i < labels.size(); ++i) {
      std::string symbol = id + "_" + labels[i];
      Look each = look;
      // A press shows the same face sat down; other states light the plate up step by step.
      each.pressed = labels[i] == "tap";
      if (!each.pressed) {
        // The step follows the label's position in the list, counting a "tap" before it: the
        // labels up, over, tap, off give 0, 0.2, no change and 0.6.
        each.colour = look.colour.mixed(0.2 * static_cast<double>(i));
      }
      // States that must read apart at a glance (a filled and an empty mana gem) name their own colours.
      if (group.contains("colors")) {
        each.colour = Colour::parse(beside(group, "colors", i));
      }
      // A state may carry a word of its own, as a title that reads differently per label.
      if (group.contains("words")) {
        each.marking.word = beside(group, "words", i);
      }
      addPicture(writer, symbol, each);
      Ordered key = keyframe(writer, static_cast<int>(i) * stretch, stretch, symbol);
      key["label"] = labels[i];
      bg.push_back(std::move(key));
    }
    // The face is the first layer and the children follow in catalogue order.
    layers.push_back({{"name", group.value("layer", "bg")}, {"keyframes", bg}});
    for (const Json& child : group.value("children", Json::array())) {
      std::string name = child.at("name").get<std::string>();
      std::string ref = child.value("ref", "");
      // A child without a ref gets a picture of its own, named after this movie, such as play_icon
      // for the child "icon" of "play". One with a ref shows an existing symbol and draws nothing.
      if (ref.empty()) {
        ref = id + "_" + name;
        addPicture(writer, ref, lookOf(child, {24, 24, look.colour.turned(180), Shape::Ellipse, false}));
      }
      // Adds the child's place to a keyframe that shows something; an empty keyframe has nothing
      // to place and stays without a loc.
      auto placed = [&](int index, int duration, const std::string& shown) {
        Ordered key = keyframe(writer, index, duration, shown);
        if (!shown.empty() && child.contains("loc")) {
          key["loc"] = pair(child["loc"][0].get<double>(), child["loc"][1].get<double>());
        }
        return key;
      };
      Ordered keys = Ordered::array();
      if (!child.contains("labels")) {
        // One keyframe over the whole movie is enough, so the child does not restart or change
        // between states.
        keys.push_back(placed(0, total, ref));
      } else {
        // A child shown only in some states leaves the other states' frames empty.
        const std::vector<std::string> shownIn = child["labels"].get<std::vector<std::string>>();
        for (size_t i = 0; i < labels.size(); ++i) {
          const bool shown = std::find(shownIn.begin(), shownIn.end(), labels[i]) != shownIn.end();
          // Hidden states still need their keyframe: it ends the stretch before it and keeps the
          // layer as long as the face's.
          keys.push_back(placed(static_cast<int>(i) * stretch, stretch, shown ? ref : ""));
        }
      }
      layers.push_back({{"name", name}, {"keyframes", keys}});
    }
    addMovie(writer, {{"id", id}, {"layers", layers}});
  }
}

// Builds a movie per name from a single picture in three keyframes: small at the start, full size
// from the middle, enlarged and fully transparent on the last frame.
void LibraryBuilder::effects(const Json& group, LibraryWriter& writer) {
  Look look = lookOf(group, {160, 160, Colour{240, 200, 60}, Shape::Star, false});
  int frames = group.value("frames", 24);
  // Three is the least that gives each of the three keyframes a frame of its own.
  if (frames < 3) {
    throw std::runtime_error("an effect needs at least 3 frames");
  }
  double turn = group.value("turn", 0.0);
  std::vector<std::string> names = namesOf(group);
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& id = names[i];
    Look each = look;
    each.colour = look.colour.turned(turn * static_cast<double>(i));
    each.marking.icon = beside(group, "icons", i);
    std::string art = id + "_art";
    addPicture(writer, art, each);
    // With the default 24 frames, grow covers 0 to 11, hold 12 to 22 and fade is frame 23. The
    // length of hold absorbs the rounding, so 25 frames split into 12, 12 and 1.
    int half = frames / 2;
    Ordered grow = keyframe(writer, 0, half, art);
    grow["scale"] = pair(0.4, 0.4);
    grow["ease"] = -1;
    Ordered hold = keyframe(writer, half, frames - 1 - half, art);
    Ordered fade = keyframe(writer, frames - 1, 1, art);
    fade["scale"] = pair(1.2, 1.2);
    fade["alpha"] = 0;
    // An effect played at a creature's place (its feet) is drawn "lift" units up, over the body.
    if (group.contains("lift")) {
      const double lift = group["lift"].get<double>();
      // All three keyframes get the same place, so the effect does not drift while it plays.
      for (Ordered* key : {&grow, &hold, &fade}) {
        (*key)["loc"] = pair(0, -lift);
      }
    }
    addMovie(writer, {{"id", id}, {"layers", {{{"name", "art"}, {"keyframes", {grow, hold, fade}}}}}});
  }
}

// Takes a movie whose layers the catalogue spells out and copies its keyframes as they stand,
// adding only pivots that are missing.
void LibraryBuilder::movie(const Json& group, LibraryWriter& writer) {
  Ordered movie = {{"id", group.at("id").get<std::string>()}, {"layers", Ordered::array()}};
  for (const Json& layer : group.at("layers")) {
    Ordered keys = Ordered::array();
    for (const Json& key : layer.at("keyframes")) {
      Ordered copy = key;
      // A pivot written in the catalogue wins. Otherwise it is filled in as keyframe() does, so
      // that hand-written and generated keyframes place a picture alike.
      if (key.contains("ref") && !key.contains("pivot")) {
        auto [ox, oy] = writer.origin(key["ref"].get<std::string>());
        if (ox != 0 || oy != 0) {
          copy["pivot"] = pair(ox, oy);
        }
      }
      keys.push_back(std::move(copy));
    }
    Ordered out = {{"name", layer.at("name")}, {"keyframes", keys}};
    if (layer.contains("flipbook")) {
      out["flipbook"] = layer["flipbook"];
    }
    movie["layers"].push_back(std::move(out));
  }
  addMovie(writer, std::move(movie));
}

// Builds a creature in nested levels: a picture per part and variant, a movie per part with one
// frame per variant, and a character movie that moves those part movies through the actions. For
// the animated part a further movie per variant sits between picture and part movie. With the
// prefix "cat", its head goes cat_head_0, cat_head_v0, cat_head.
void LibraryBuilder::creature(const Json& group, LibraryWriter& writer) {
  std::string prefix = group.at("prefix").get<std::string>();
  Json body = readJson(catalogueDir_ / group.value("body", "bodies/creature.json"));
  Colour colour = Colour::parse(group.at("color").get<std::string>());
  CreatureArt art(CreatureArt::parse(group.at("animal").get<std::string>()), colour);
  const Json& variants = group.at("variants");
  std::string animated = body.at("animated").get<std::string>();
  std::vector<Action> headActions = actionsOf(body.at("headActions"));
  std::vector<Action> actions = actionsOf(body.at("actions"));

  // Lays one layer's keyframes over the stretches: rest, the stretch's pose halfway, rest again on the stretch's
  // last frame, which carries the "_stop" label.
  auto stretches = [&](const std::vector<Action>& list, const std::string& part, double x, double y,
                       const std::string& ref, bool labelled) {
    Ordered keys = Ordered::array();
    int start = 0;
    for (const Action& action : list) {
      int half = action.frames / 2;
      double px = action.dx, py = action.dy;
      // The action's offset moves every part, and a part named in its "parts" is moved by that
      // entry on top: dx 4 with a part offset of 3 gives 7.
      auto extra = action.parts.find(part);
      if (extra != action.parts.end()) {
        px += extra->second.first;
        py += extra->second.second;
      }
      Ordered rest = keyframe(writer, start, half, ref);
      rest["loc"] = pair(x, y);
      Ordered moved = keyframe(writer, start + half, action.frames - 1 - half, ref);
      moved["loc"] = pair(x + px, y + py);
      if (action.scale != 1) {
        moved["scale"] = pair(action.scale, action.scale);
      }
      if (action.alpha != 1) {
        moved["alpha"] = action.alpha;
      }
      Ordered back = keyframe(writer, start + action.frames - 1, 1, ref);
      back["loc"] = pair(x, y);
      if (labelled) {
        rest["label"] = action.label;
        back["label"] = action.label + "_stop";
      }
      keys.push_back(std::move(rest));
      keys.push_back(std::move(moved));
      keys.push_back(std::move(back));
      start += action.frames;
    }
    return keys;
  };

  Ordered charLayers = Ordered::array();
  for (const Json& part : body.at("parts")) {
    std::string name = part.at("name").get<std::string>();
    // "variants" is either one number for all parts or an object with a count for each part name;
    // in the object form a missing part throws.
    int count = variants.is_number() ? variants.get<int>() : variants.at(name).get<int>();
    Look look = lookOf(part, {40, 40, colour, Shape::Round, false});
    bool plain = part.value("plain", false);
    Ordered looks = Ordered::array();
    for (int v = 0; v < count; ++v) {
      std::string ref;
      // Frame 0 of an extra part is the creature without that extra.
      if (!(plain && v == 0)) {
        std::string image = fmt::format("{}_{}_{}", prefix, name, v);
        addPicture(writer, image, art.part(name, v, look.width, look.height), look);
        ref = image;
        if (name == animated) {
          // The part movie must show this wrapper instead of the bare picture, so that the head's
          // own actions can play whichever variant is chosen. Its offsets are measured from 0, 0,
          // since the part's place is applied in the character movie.
          ref = fmt::format("{}_{}_v{}", prefix, name, v);
          addMovie(writer,
                   {{"id", ref},
                    {"layers", {{{"name", "art"}, {"keyframes", stretches(headActions, "", 0, 0, image, true)}}}}});
        }
      }
      // An empty ref still takes up its frame here, which keeps the later variants on their own
      // frame numbers.
      looks.push_back(keyframe(writer, v, 1, ref));
    }
    std::string partMovie = prefix + "_" + name;
    addMovie(writer, {{"id", partMovie}, {"layers", {{{"name", "look"}, {"keyframes", looks}}}}});
    double x = part.at("loc")[0].get<double>();
    double y = part.at("loc")[1].get<double>();
    charLayers.push_back(
        {{"name", name}, {"keyframes", stretches(actions, name, x, y, partMovie, charLayers.empty())}});
  }
  addMovie(writer, {{"id", group.value("id", "char_mc")}, {"layers", charLayers}});
}

namespace {

// The rig part a gene's body word names.
const std::map<std::string, std::string> kGeneParts = {{"head", "head"},
                                                       {"arm", "arm1"},
                                                       {"leg", "leg1"},
                                                       {"body", "body"},
                                                       {"tail", "tail"},
                                                       {"onhead", "on_head"},
                                                       {"onbody", "in_front_of_all"},
                                                       {"above", "above_of_all"}};

} // namespace

// Draws a creature part on an elliptical plate. A label listed under "portraits" means that
// animal's head in its own colour; any other must be a body word and a number, and shows that part
// of the group's animal in the frame's colour.
Surface LibraryBuilder::geneIcon(const Json& group, const std::string& label, const Look& look) {
  Surface icon = painter_.plate(look.width, look.height, look.colour.mixed(-0.55), Shape::Ellipse);
  std::string animal = group.at("animal").get<std::string>();
  Colour fur = look.colour;
  std::string part = "head";
  int variant = 0;
  Json portraits = readJson(catalogueDir_ / "animals.json").at("portraits");
  if (portraits.contains(label)) {
    animal = label;
    fur = Colour::parse(portraits[label].get<std::string>());
  } else {
    size_t digits = label.find_first_of("0123456789");
    // Without a digit, substr() takes the whole label, which is harmless because the next test
    // refuses it. The number counts from 1 and variants from 0, so "arm3" is variant 2 of arm1.
    auto found = kGeneParts.find(label.substr(0, digits));
    if (digits == std::string::npos || found == kGeneParts.end()) {
      throw std::runtime_error("not a gene label: " + label);
    }
    part = found->second;
    variant = std::stoi(label.substr(digits)) - 1;
  }
  Json body = readJson(catalogueDir_ / group.value("body", "bodies/creature.json"));
  for (const Json& rig : body.at("parts")) {
    if (rig.at("name") == part) {
      int w = rig.at("size")[0].get<int>(), h = rig.at("size")[1].get<int>();
      Surface drawn = CreatureArt(CreatureArt::parse(animal), fur).part(part, variant, w, h);
      // Scales the part to fit a square of 78 percent of the plate's width, keeping its
      // proportions. On a 100 by 100 plate a 40 by 60 part gets the smaller of 1.95 and 1.3,
      // becomes 52 by 78 and is placed at 24, 11.
      double room = look.width * 0.78;
      double scale = std::min(room / w, room / h);
      Canvas(*icon).place(*drawn, (look.width - w * scale) / 2, (look.height - h * scale) / 2, scale);
    }
  }
  return icon;
}

// Draws an enemy's whole creature on a backdrop. The name gives continent, cup and fight; the
// continent's library gives animal and fur, and enemies.json gives the variant of each part.
Surface LibraryBuilder::portrait(const std::string& enemy, const Look& look) {
  // The enemy's creature is its continent's ("europe2-3" fights in europe_enemies), in that creature's fur.
  const std::string continent = enemy.substr(0, enemy.find_first_of("0123456789"));
  Json creature;
  const Json library = readJson(catalogueDir_ / "libraries" / (continent + "_enemies.json"));
  for (const Json& symbol : library.at("symbols")) {
    if (symbol.at("kind") == "creature") {
      creature = symbol;
    }
  }
  const Json enemies = readJson(catalogueDir_ / "enemies.json");
  const Json& looks = enemies.at("looks");
  // Both are needed further down, and a missing one is reported with the enemy's name. Should the
  // library hold several creatures, the last one is used.
  if (creature.is_null() || !looks.contains(enemy)) {
    throw std::runtime_error("no creature for the enemy " + enemy);
  }
  const Colour fur = Colour::parse(creature.at("color").get<std::string>());
  const CreatureArt art(CreatureArt::parse(creature.at("animal").get<std::string>()), fur);
  // The frame each part of the rig shows in this enemy's look.
  std::map<std::string, int> frames;
  const Json& parts = enemies.at("parts");
  for (size_t i = 0; i < parts.size(); ++i) {
    // An enemy's look is a bare list of numbers running beside "parts", so the two must keep the
    // same order. A look that is too short throws.
    frames[parts[i].get<std::string>()] = looks[enemy].at(i).get<int>();
  }
  // Enemies of one look stand side by side in one cup, so the backdrop tells the enemy's place: its hue the
  // fight, its shade the cup. The rim is the continent's fur.
  const std::vector<std::string> backdrops = enemies.at("fightColors").get<std::vector<std::string>>();
  const size_t dash = enemy.find('-');
  // "europe2-3" gives cup 1 and fight 2, both counted from 0. The fight picks the third backdrop,
  // and the cup mixes it by 0.17 * 1 - 0.18 = -0.01; the first cup gets -0.18 and the third 0.16.
  const int cup = std::stoi(enemy.substr(continent.size(), dash - continent.size())) - 1;
  const int fight = std::stoi(enemy.substr(dash + 1)) - 1;
  const Colour backdrop = Colour::parse(backdrops.at(fight)).mixed(0.17 * cup - 0.18);
  Surface icon = painter_.plate(look.width, look.height, backdrop, Shape::Ellipse);
  const double side = std::min(look.width, look.height);
  Canvas(*icon).fill(Region::ring({look.width / 2.0, look.height / 2.0}, side * 0.45, side * 0.07), fur);
  // The whole creature as the fight lays it out, every rig part in drawing order, fitted to the portrait.
  const Json body = readJson(catalogueDir_ / "bodies" / "creature.json");
  // The box around all parts, taking each loc as the part's centre. It starts from 0, so it always
  // includes the rig's origin, and it counts parts this enemy does not wear, which gives all
  // enemies the same scale and position.
  double left = 0, top = 0, right = 0, bottom = 0;
  for (const Json& part : body.at("parts")) {
    const double x = part.at("loc")[0].get<double>(), y = part.at("loc")[1].get<double>();
    const double w = part.at("size")[0].get<double>(), h = part.at("size")[1].get<double>();
    left = std::min(left, x - w / 2);
    right = std::max(right, x + w / 2);
    top = std::min(top, y - h / 2);
    bottom = std::max(bottom, y + h / 2);
  }
  // For a 100 by 100 portrait and a box from -60, -180 to 40, 20 the scale is min(1, 0.5) * 0.86 =
  // 0.43. ox becomes 28.5 + 25.8 = 54.3, which puts the box's left edge at 28.5 and leaves equal
  // margins on both sides.
  const double scale = std::min(look.width / (right - left), look.height / (bottom - top)) * 0.86;
  const double ox = (look.width - (right - left) * scale) / 2 - left * scale;
  const double oy = (look.height - (bottom - top) * scale) / 2 - top * scale;
  for (const Json& part : body.at("parts")) {
    const std::string name = part.at("name").get<std::string>();
    // Every part of the rig must be listed in enemies.json, even one the enemy does not show; at()
    // throws otherwise.
    const int frame = frames.at(name);
    // Frame 0 of an extra part is the creature without that extra.
    if (part.value("plain", false) && frame == 0) {
      continue;
    }
    const int w = part.at("size")[0].get<int>(), h = part.at("size")[1].get<int>();
    Surface drawn = art.part(name, frame, w, h);
    const double x = ox + part.at("loc")[0].get<double>() * scale;
    const double y = oy + part.at("loc")[1].get<double>() * scale;
    Canvas(*icon).place(*drawn, x - w * scale / 2, y - h * scale / 2, scale);
  }
  return icon;
}

// Composes a skill's icon from its label alone: keywords found in it choose the glyphs, its
// beginning and number choose the plate, and "buff" and a level add a ring and pips.
Surface LibraryBuilder::skillIcon(const Json& group, const std::string& label, const Look& look) {
  // The glyphs of the keywords in the order they stand in the label: the first is the skill's.
  std::vector<std::pair<size_t, std::string>> found;
  Json animals = readJson(catalogueDir_ / "animals.json");
  for (const Json& pair : animals.at("skillKeywords")) {
    size_t at = label.find(pair[0].get<std::string>());
    std::string glyph = pair[1].get<std::string>();
    if (at != std::string::npos &&
        std::none_of(found.begin(), found.end(), [&](const auto& f) { return f.second == glyph; })) {
      found.emplace_back(at, glyph);
    }
  }
  // Keywords are found in the catalogue's order and have to be put in the label's. The stable sort
  // keeps the catalogue's order for two that start at the same place.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // The plate tells the skill's family (basic, a level, special, ultimate) by the colours "skillPlates" gives; a
  // trailing number (a special's strength or step) turns the plate's hue a step per number of its family, so
  // that "special_heal_30" and "special_heal_50" read apart.
  const Json& plates = animals.at("skillPlates");
  std::string family;
  // "ult" is looked for anywhere in the label and comes before the others, so it outranks a
  // beginning such as "special". The other words count only at the start; a level keeps its digit,
  // so "lvl3_..." has the family lvl3 and each level can have its own colour.
  if (label.find("ult") != std::string::npos) {
    family = "ult";
  } else if (label.rfind("special", 0) == 0) {
    family = "special";
  } else if (label.rfind("basic", 0) == 0) {
    family = "basic";
  } else if (label.rfind("lvl", 0) == 0 && label.size() > 3) {
    family = label.substr(0, 4);
  }
  Colour plate = plates.contains(family) ? Colour::parse(plates[family].get<std::string>()) : look.colour;
  // The start of the trailing number, or the label's size if there is none: 13 for
  // "special_heal_30", whose last non-digit stands at 12.
  size_t digits = label.find_last_not_of("0123456789") + 1;
  if (family == "special" && digits < label.size()) {
    const std::vector<std::string> steps = plates.at("specialSteps").get<std::vector<std::string>>();
    auto step = std::find(steps.begin(), steps.end(), label.substr(digits));
    // The turn depends on the number's place in "specialSteps", not on its value: the first entry
    // leaves the plate as it is and the second turns it by 36. Ten entries go once round the hue
    // circle.
    plate = plate.turned(36.0 * static_cast<double>(step - steps.begin()));
  }
  Surface icon = painter_.plate(look.width, look.height, plate, Shape::Round);
  Canvas canvas(*icon);
  double w = look.width, h = look.height;
  // A lasting effect ("buff") wears a ring around its glyph.
  if (label.find("buff") != std::string::npos) {
    canvas.fill(Region::ring({w / 2, h / 2}, std::min(w, h) * 0.4, std::min(w, h) * 0.05), Colour{250, 240, 170});
  }
  if (!found.empty()) {
    Glyphs::draw(canvas, found[0].second, {w / 2, h / 2}, std::min(w, h) * 0.62);
  }
  // A second and a third keyword are its added effects, each on a light badge in a lower corner.
  for (size_t k = 1; k < std::min<size_t>(found.size(), 3); ++k) {
    const Point corner{k == 1 ? w * 0.77 : w * 0.23, h * 0.75};
    const double side = std::min(w, h);
    canvas.outlined(Region::circle(corner, side * 0.22), Colour{240, 236, 220}, Colour{60, 50, 40}, 1.2);
    Glyphs::draw(canvas, found[k].second, corner, side * 0.36);
  }
  // "lvl3_..." shows three pips along the top.
  if (label.rfind("lvl", 0) == 0 && label.size() > 3 && std::isdigit(static_cast<unsigned char>(label[3]))) {
    int level = label[3] - '0';
    for (int i = 0; i < level; ++i) {
      // The row is centred by counting from its middle: on a plate 100 wide, three pips stand at
      // 37, 50 and 63, and two at 43.5 and 56.5.
      canvas.outlined(Region::circle({w / 2 + (i - (level - 1) / 2.0) * w * 0.13, h * 0.13}, w * 0.045),
                      Colour{250, 230, 120}, Colour{90, 60, 20}, 1.2);
    }
  }
  return icon;
}

} // namespace assetgen
