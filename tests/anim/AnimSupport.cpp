/*
 * Builds manifests, images and archives in memory for tests and turns a main loop by hand. The
 * Json helpers nest: keyframes go into layers, layers into movies, and movies and groups into a
 * manifest, which archive packs into bytes that load can read. libraryOf takes the shorter way and
 * makes the creators directly from movie Json. load needs a LoopFixture, because settle advances
 * that fixture's loop alone.
 */
#include "AnimSupport.h"

#include "engine/display/Texture.h"
#include "tools/assetgen/Painter.h"
#include "tools/assetgen/ZipWriter.h"
#include "zembra/display/ImageCreator.h"
#include "zembra/display/LibraryLoader.h"
#include "zembra/display/MovieCreator.h"

#include <stdexcept>

namespace animtest {

Bytes text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

Bytes png(int width, int height) {
  return assetgen::Painter::png(*assetgen::Painter::blank(width, height));
}

Bytes zip(const Entries& entries) {
  assetgen::ZipWriter writer;
  for (const auto& [name, bytes] : entries)
    writer.add(name, bytes);
  return writer.finish();
}

Json manifest(Json movies, Json groups) {
  return Json{{"frameRate", 30}, {"md5", "0"}, {"movies", std::move(movies)}, {"textureGroups", std::move(groups)}};
}

Bytes archive(const Json& manifest, const Entries& extra, const std::string& version) {
  Entries entries = {{"library.json", text(manifest.dump())}, {"version", text(version)}, {"md5", text("0")}};
  // Extras are appended, so one named "version" becomes a second entry instead of replacing the
  // first.
  entries.insert(entries.end(), extra.begin(), extra.end());
  return zip(entries);
}

Json keyframe(int index, int duration, Json more) {
  Json kf = {{"index", index}, {"duration", duration}};
  // Keys in `more` win, so it can also replace index or duration.
  for (auto& [key, value] : more.items())
    kf[key] = value;
  return kf;
}

Json layer(const std::string& name, Json keyframes) {
  return {{"name", name}, {"keyframes", std::move(keyframes)}};
}

Json movie(const std::string& id, Json layers) {
  return {{"id", id}, {"layers", std::move(layers)}};
}

Json group(int scaleFactor, const std::string& file, const std::vector<std::string>& symbols) {
  Json textures = Json::array();
  // Symbols lie side by side in 10-pixel squares: the third (i = 2) gets the rect 20, 0, 10, 10.
  for (std::size_t i = 0; i < symbols.size(); ++i)
    textures.push_back({{"symbol", symbols[i]}, {"rect", {10 * i, 0, 10, 10}}, {"origin", {0, 0}}});
  return {{"scaleFactor", scaleFactor}, {"atlases", {{{"file", file}, {"textures", textures}}}}};
}

// An `n` of 3 gives one-frame keyframes at 0, 1 and 2, labelled "f0", "f1" and "f2". Their "img"
// symbol is the one libraryOf supplies.
Json labelledMovie(const std::string& id, int n) {
  Json kfs = Json::array();
  for (int i = 0; i < n; ++i)
    kfs.push_back(keyframe(i, 1, {{"ref", "img"}, {"label", "f" + std::to_string(i)}}));
  return movie(id, Json::array({layer("a", kfs)}));
}

std::shared_ptr<zembra::LibraryImpl> libraryOf(const Json& movies) {
  // 10 by 10 pixels at four bytes each make the 400 bytes.
  auto texture = engine::Texture::fromPixels(10, 10, std::vector<std::uint8_t>(400, 255));
  zembra::LibraryImpl::Creators creators;
  creators["img"] = std::make_shared<zembra::ImageCreator>(texture, 0, 0, "img");
  for (const auto& m : movies) {
    auto mold = std::make_shared<zembra::MovieMold>(zembra::MovieMold::fromJSON(m));
    // Filled here because the creator holds its mold as const.
    mold->fillLabels();
    // A repeated id replaces the earlier creator, and a movie called "img" would replace the
    // image.
    creators[mold->id] = std::make_shared<zembra::MovieCreator>(mold, 30);
  }
  return std::make_shared<zembra::LibraryImpl>(std::vector{texture}, creators, false);
}

// Makes this loop the current one, which is where loaders post their work.
LoopFixture::LoopFixture() {
  engine::MainLoop::setCurrent(&loop);
}

LoopFixture::~LoopFixture() {
  engine::MainLoop::setCurrent(nullptr);
}

// The future is checked before each turn, so one already complete costs none. False means that it
// was still open after `maxTurns`.
bool LoopFixture::settle(const zembra::Future& future, int maxTurns) {
  for (int i = 0; i < maxTurns && !future.isComplete(); ++i)
    loop.advance(0.001);
  return future.isComplete();
}

// `error` must not be null, as rethrowing a null pointer is undefined. Something thrown that is
// not a std::exception passes through to the caller.
std::string messageOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  }
}

std::string errorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    return e.what();
  }
  // An empty result stands for no error, so an exception with an empty message looks the same.
  return "";
}

// A failed load returns nullptr and puts its message in `error` when one is given; a load that
// does not finish within settle's turns throws.
std::shared_ptr<zembra::Library> load(LoopFixture& fixture, Bytes bytes, double scaleFactor, std::string* error) {
  auto future = zembra::LibraryLoader::loadBytes(std::move(bytes), nullptr, scaleFactor);
  if (!fixture.settle(*future))
    throw std::runtime_error("the load never completed");
  if (future->isSuccessful())
    return future->valueAs<std::shared_ptr<zembra::Library>>();
  if (error)
    *error = messageOf(future->error());
  return nullptr;
}

} // namespace animtest
