/*
 * Turns archive bytes into a library in two stages. The first reads the wanted entries, checks
 * that the required ones were there and queues a decode for each atlas of the chosen texture
 * group. Every finished decode then adds its image creators, and the end of the private decoding
 * executor triggers the last step, which adds the movies and completes the future.
 */
#include "zembra/display/Loader.h"

#include "engine/assets/ZipArchive.h"
#include "engine/display/Texture.h"
#include "zembra/display/CreatorFactory.h"
#include "zembra/display/ImageCreator.h"
#include "zembra/display/LibraryLoader.h"
#include "zembra/display/MovieCreator.h"

#include <stdexcept>

namespace zembra {

namespace {

bool endsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string text(const std::vector<std::uint8_t>& data) {
  return std::string(data.begin(), data.end());
}

} // namespace

Loader::Loader(std::vector<std::uint8_t> bytes, std::shared_ptr<LibraryLoader> libLoader)
    : scaleFactor_(libLoader->scaleFactor() > 0 ? libLoader->scaleFactor() : LibraryLoader::contentScaleFactor()),
      libLoader_(std::move(libLoader)), bytes_(std::move(bytes)) {}

// Works once per loader, because the bytes are moved into the archive reader. Entries may come in
// any order; whether one is missing is judged only after the loop.
void Loader::load(const std::shared_ptr<FutureTask>& future) {
  future_ = future;
  // The reader's own errors (not a zip, a damaged entry) fail the load as they stand.
  const engine::ZipArchive zip(std::move(bytes_));
  for (const auto& name : zip.names()) {
    // Other entries, such as the md5 one, are skipped without being read.
    const bool wanted = name == LibraryLoader::LIBRARY_LOCATION || name == LibraryLoader::VERSION_LOCATION ||
                        endsWith(name, ".png") || endsWith(name, ".atf");
    if (wanted)
      onEntry(name, zip.read(name));
  }
  onArchiveEnd();
}

void Loader::onEntry(const std::string& name, std::vector<std::uint8_t> data) {
  if (name == LibraryLoader::LIBRARY_LOCATION) {
    lib_ = LibraryMold::fromJSON(Json::parse(data.begin(), data.end()));
  } else if (name == LibraryLoader::VERSION_LOCATION) {
    const std::string version = text(data);
    if (version != LibraryLoader::VERSION)
      throw std::runtime_error("Zip is version " + version + " but the code needs " + LibraryLoader::VERSION);
    versionChecked_ = true;
  } else {
    // Kept undecoded, because library.json, which says which atlases are needed, may come later in
    // the archive.
    atlasBytes_[name] = std::move(data);
  }
}

void Loader::onArchiveEnd() {
  if (!lib_)
    throw std::runtime_error("library.json missing from zip");
  if (!versionChecked_)
    throw std::runtime_error("version missing from zip");
  // Without a decoder, loadAtlas throws at the first atlas, so an atf library loads only if no
  // atlas has to be loaded.
  if (lib_->textureFormat != "atf")
    pngDecoder_ = std::make_shared<ImageLoader>();
  pngLoaders_ = Executor::create(1);
  // The loader owns this executor, so a strong reference held by the executor's signal would form
  // a cycle. While decodes run, their callbacks hold the loader instead.
  std::weak_ptr<Loader> weak = weak_from_this();
  pngLoaders_->terminated.connect(future_->monitoredCallback(std::function<void(Executor&)>([weak](Executor&) {
    if (auto self = weak.lock())
      self->allAtlasesDone();
  })));
  if (const TextureGroupMold* group = lib_->bestTextureGroupForScaleFactor(scaleFactor_))
    for (const auto& atlas : group->atlases)
      loadAtlas(atlas);
  // Drops the bytes of atlases outside the chosen group.
  atlasBytes_.clear();
  // Comes after every decode is queued and after the handler above is connected, since termination
  // is what starts allAtlasesDone.
  pngLoaders_->shutdown();
}

void Loader::loadAtlas(const AtlasMold& atlas) {
  const auto it = atlasBytes_.find(atlas.file);
  if (it == atlasBytes_.end())
    throw std::runtime_error("Expected an atlas '" + atlas.file + "', but it wasn't in the zip");
  std::vector<std::uint8_t> data = std::move(it->second);
  // Each file serves one atlas: its bytes are moved out, and a second request for the same name
  // would throw.
  atlasBytes_.erase(it);
  const double scale = atlas.scaleFactor();
  if (!pngDecoder_)
    throw std::runtime_error("Atlas '" + atlas.file +
                             "' is atf data, which this display engine cannot decode; export the library with PNG "
                             "atlases");
  auto decode = pngDecoder_->loadFromBytes(std::move(data), pngLoaders_);
  auto self = shared_from_this();
  // The atlas is captured by reference and lives in the mold this loader holds, so the captured
  // self must keep the loader alive until the decode ends.
  decode->succeeded().connect(
      future_->monitoredCallback(std::function<void(const std::any&)>([self, &atlas, scale](const std::any& value) {
        const auto& image = std::any_cast<const std::shared_ptr<LoadedImage>&>(value);
        self->atlasTextureReady(atlas, engine::Texture::fromEncodedOnFirstUse(image->encoded, scale), scale);
      })));
  decode->failed().connect([self](const std::exception_ptr& error) { self->pngDecodeFailed(error); });
}

void Loader::atlasTextureReady(const AtlasMold& atlas, std::shared_ptr<engine::Texture> texture, double scale) {
  baseTextures_.push_back(texture);
  CreatorFactory& factory = libLoader_->creatorFactory();
  factory.consumingAtlasMold(atlas);
  for (const auto& record : atlas.textures) {
    engine::Rectangle region = record.bounds;
    double originX = record.originX;
    double originY = record.originY;
    // Converts pixels to points: at scale 2, a region 100 by 50 at (64, 32) becomes 50 by 25 at
    // (32, 16), and an origin of 10 becomes 5.
    if (scale != 1) {
      region = {region.x / scale, region.y / scale, region.width / scale, region.height / scale};
      originX /= scale;
      originY /= scale;
    }
    creators_[record.symbol] = factory.createImageCreator(record, engine::Texture::fromTexture(texture, region),
                                                          originX, originY, record.symbol);
  }
}

// Later failures find the future complete and are dropped, so the first error is the one reported.
void Loader::pngDecodeFailed(const std::exception_ptr& error) {
  if (future_->isComplete())
    return;
  // The decodes still queued are cancelled; the one that failed still completes, so the executor terminates, and
  // the end of loading is then ignored because the load is complete.
  pngLoaders_->shutdownNow();
  future_->fail(error);
}

void Loader::allAtlasesDone() {
  CreatorFactory& factory = libLoader_->creatorFactory();
  // Movies go in after the images, so a movie whose id equals an image symbol replaces it. The
  // labels are filled first because playback looks frames up by them.
  for (const auto& movie : lib_->movies) {
    movie->fillLabels();
    creators_[movie->id] = factory.createMovieCreator(movie, lib_->frameRate);
  }
  future_->succeed(std::shared_ptr<Library>(
      std::make_shared<LibraryImpl>(std::move(baseTextures_), std::move(creators_), lib_->isNamespaced)));
}

} // namespace zembra
