/*
 * Turns the catalogue's JSON tables into asset files. Each step reads its table, has the content
 * made in memory and hands the bytes to put, which compares them with the file on disk and writes
 * only a difference. One painter, created with the generator, serves both the libraries and the
 * textures, so the texts it has lettered gather there over a run. An exception stops the run and
 * leaves the files already finished in place.
 */
#include "tools/assetgen/Generator.h"

#include "tools/assetgen/ContactSheet.h"
#include "tools/assetgen/Flag.h"
#include "tools/assetgen/ParticleConfig.h"
#include "tools/assetgen/SoundSynth.h"
#include "tools/assetgen/Trophy.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace assetgen {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Ordered = nlohmann::ordered_json;

namespace {

Ordered readJson(const fs::path& path) {
  std::ifstream in(path);
  if (!in) {
    throw std::runtime_error("cannot read " + path.string());
  }
  try {
    return Ordered::parse(in);
  } catch (const Ordered::exception& e) {
    // The parser is given a stream and can't name the file, so the path is put in front of its
    // message.
    throw std::runtime_error(path.string() + ": " + e.what());
  }
}

// Binary mode keeps line endings as they are, which the byte comparison in put relies on.
std::vector<std::uint8_t> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read " + path.string());
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> bytesOf(const std::string& text) {
  return {text.begin(), text.end()};
}

} // namespace

Generator::Generator(fs::path catalogue, fs::path output, GeneratorOptions options)
    : catalogue_(std::move(catalogue)), output_(std::move(output)), options_(std::move(options)) {
  Ordered settings = readJson(catalogue_ / "generator.json");
  painter_ = std::make_unique<Painter>(settings.at("labelFont").get<std::string>(), options_.debugNames);
}

Generator::~Generator() = default;

void Generator::put(const fs::path& relative, const std::vector<std::uint8_t>& bytes) {
  fs::path target = output_ / relative;
  // The size is compared first, so a file of another length isn't read just to find that it
  // differs.
  if (fs::exists(target) && fs::file_size(target) == bytes.size() && readBytes(target) == bytes) {
    return;
  }
  fs::create_directories(target.parent_path());
  // Written aside and renamed, so an interrupted run never leaves half a file under the real name.
  fs::path temporary = target;
  temporary += ".part";
  {
    // Truncation discards a leftover from an interrupted run. The enclosing block ends the
    // stream's life, which flushes and closes the file before it is renamed.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      throw std::runtime_error("cannot write " + temporary.string());
    }
  }
  fs::rename(temporary, target);
  // Reached only after the rename, so skipped and failed files aren't counted.
  ++written_;
}

std::vector<std::string> Generator::libraryNames() const {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(catalogue_ / "libraries")) {
    if (entry.path().extension() == ".json") {
      names.push_back(entry.path().stem().string());
    }
  }
  // Directory iteration has no specified order; sorting makes each run build the libraries in the
  // same sequence.
  std::sort(names.begin(), names.end());
  return names;
}

LibraryFacts Generator::library(const std::string& name) {
  Ordered entry = readJson(catalogue_ / "libraries" / (name + ".json"));
  // Catches an entry copied to a new file name with its "library" unchanged, before anything is
  // built or written.
  if (entry.at("library").get<std::string>() != name) {
    throw std::runtime_error("libraries/" + name + ".json names another library");
  }
  LibraryWriter writer;
  LibraryBuilder builder(*painter_, catalogue_);
  LibraryFacts facts = builder.build(entry, writer);
  put(name + ".zip", writer.archive());
  if (!options_.contactSheets.empty()) {
    Surface sheet = contactSheet(*painter_, writer);
    std::vector<std::uint8_t> png = Painter::png(*sheet);
    fs::create_directories(options_.contactSheets);
    // Contact sheets bypass put: they are rewritten each time, aren't counted as written and go to
    // the folder given in the options.
    std::ofstream(options_.contactSheets / (name + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  return facts;
}

void Generator::textures() {
  Ordered table = readJson(catalogue_ / "textures.json");
  for (const Ordered& picture : table.at("pictures")) {
    std::string name = picture.at("name").get<std::string>();
    Surface pixels =
        painter_->picture(picture.at("size")[0].get<int>(), picture.at("size")[1].get<int>(),
                          Colour::parse(picture.at("colors")[0].get<std::string>()),
                          Colour::parse(picture.at("colors")[1].get<std::string>()), picture.value("text", name));
    // Arena pictures live in a folder of their own.
    const fs::path folder = picture.value("folder", "textures");
    // A missing format means JPEG; anything other than "jpg" gives PNG.
    if (picture.value("format", "jpg") == "jpg") {
      put(folder / (name + ".jpg"), Painter::jpeg(*pixels, 85));
    } else {
      put(folder / (name + ".png"), Painter::png(*pixels));
    }
  }
  for (const Ordered& flag : table.at("flags")) {
    std::string name = flag.at("name").get<std::string>();
    Surface pixels = paintFlag(table.at("flagSize")[0].get<int>(), table.at("flagSize")[1].get<int>(), flag);
    // Called after painting, since the stripes and marks would cover a tag put on earlier.
    painter_->nameTag(*pixels, name);
    put(fs::path("textures") / (name + ".png"), Painter::png(*pixels));
  }
  for (const Ordered& trophy : table.at("trophies")) {
    std::string name = trophy.at("name").get<std::string>();
    Surface pixels = paintTrophy(table.at("trophySize")[0].get<int>(), table.at("trophySize")[1].get<int>(), trophy);
    painter_->nameTag(*pixels, name);
    put(fs::path("textures") / (name + ".png"), Painter::png(*pixels));
  }
}

void Generator::particles() {
  Ordered table = readJson(catalogue_ / "particles.json");
  for (const Ordered& texture : table.at("textures")) {
    Surface pixels = Painter::particle(texture.at("size").get<int>(), parseShape(texture.value("shape", "ellipse")));
    put(fs::path("particals") / (texture.at("name").get<std::string>() + ".png"), Painter::png(*pixels));
  }
  const Ordered& presets = table.at("presets");
  for (const Ordered& config : table.at("configurations")) {
    // A copy, so that the overrides below don't leak into other configurations sharing the preset.
    // A preset {a: 1, b: 2} with set {b: 5} yields {a: 1, b: 5}; new keys are added.
    Ordered parameters = presets.at(config.at("preset").get<std::string>());
    // Held in a variable because items() refers to the object it came from; iterating over a
    // temporary would leave it dangling.
    Ordered overrides = config.value("set", Ordered::object());
    for (auto& [key, value] : overrides.items()) {
      parameters[key] = value;
    }
    std::string texture = config.at("texture").get<std::string>() + ".png";
    put(fs::path("particals") / (config.at("name").get<std::string>() + ".xml"),
        bytesOf(particleXml(texture, parameters)));
  }
}

void Generator::sounds() {
  Ordered table = readJson(catalogue_ / "sounds.json");
  for (const Ordered& effect : table.at("effects")) {
    put(fs::path("audio") / (effect.at("name").get<std::string>() + ".wav"),
        SoundSynth::wav(SoundSynth::effect(effect)));
  }
  for (const Ordered& track : table.at("tracks")) {
    put(fs::path("audio") / (track.at("name").get<std::string>() + ".wav"), SoundSynth::wav(SoundSynth::track(track)));
  }
}

void Generator::fonts() {
  Ordered table = readJson(catalogue_ / "fonts.json");
  for (const Ordered& font : table.at("fonts")) {
    // "file" is opened as given, not relative to the catalogue, and "as" must carry its own
    // extension since none is added.
    put(fs::path("fonts") / font.at("as").get<std::string>(), readBytes(font.at("file").get<std::string>()));
  }
}

std::vector<LibraryFacts> Generator::run() {
  std::vector<LibraryFacts> libraries;
  for (const std::string& name : libraryNames()) {
    libraries.push_back(library(name));
  }
  textures();
  particles();
  sounds();
  fonts();
  return libraries;
}

} // namespace assetgen
