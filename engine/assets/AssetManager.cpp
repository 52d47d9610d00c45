/*
 * Loads queued files and web pictures into maps keyed by name, one item at a time on the main
 * loop. The enqueue methods fill queue_, loadQueue moves it into a shared Job, and step handles
 * one item and then arranges the next, either by a posted call or from the response to a request.
 * After the last item, makeAtlases pairs atlas descriptions with their textures, and then a
 * progress of 1 is reported. Items that fail are traced and counted as done, so the load still
 * reaches its end. Posted calls and responses check a weak reference to alive_ first, because they
 * may run after the manager is gone.
 */
#include "engine/assets/AssetManager.h"

#include "engine/assets/TextureAtlas.h"
#include "engine/audio/Sound.h"
#include "engine/core/Files.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Trace.h"
#include "engine/display/Texture.h"
#include "engine/platform/UrlLoader.h"
#include "engine/platform/Urls.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

namespace engine {

namespace {

enum class Kind { Texture, Sound, Xml, Json, Bytes };

Kind kindOf(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  // The character is taken as unsigned because std::tolower is undefined for negative values.
  // Lowering the case makes "A.PNG" a texture too.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".png" || ext == ".jpg" || ext == ".jpeg")
    return Kind::Texture;
  if (ext == ".wav" || ext == ".ogg" || ext == ".mp3")
    return Kind::Sound;
  if (ext == ".xml" || ext == ".pex")
    return Kind::Xml;
  if (ext == ".json")
    return Kind::Json;
  // Files with an unknown or missing extension are kept as raw bytes instead of being refused.
  return Kind::Bytes;
}

// Gives null for an unknown name, and unlike operator[] adds no empty entry to the map.
template <typename Map> typename Map::mapped_type find(const Map& map, const std::string& name) {
  const auto found = map.find(name);
  return found == map.end() ? nullptr : found->second;
}

} // namespace

// The state of one load, kept alive by the calls that carry it on. xmlNames lists just the XML
// files this load read, so makeAtlases leaves documents from earlier loads alone.
struct AssetManager::Job {
  std::vector<Item> items;
  std::size_t next = 0;
  std::vector<std::string> xmlNames;
  std::function<void(double)> onProgress;
};

AssetManager::AssetManager(std::filesystem::path root, double scaleFactor, UrlLoader* urls)
    : AssetManager(std::move(root), scaleFactor, urls, MainLoop::current()) {}

AssetManager::AssetManager(std::filesystem::path root, double scaleFactor, UrlLoader* urls, MainLoop& loop)
    : root_(std::move(root)), scaleFactor_(scaleFactor), urls_(urls), loop_(loop) {}

// requests_ holds the ids of web requests that have not answered yet; each response takes its own
// id out again.
AssetManager::~AssetManager() {
  if (urls_)
    for (const auto id : requests_)
      urls_->cancel(id);
}

void AssetManager::enqueue(const std::filesystem::path& path) {
  const auto full = path.is_absolute() ? path : root_ / path;
  std::error_code error;
  if (std::filesystem::is_directory(full, error)) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(full, error))
      if (entry.is_regular_file())
        files.push_back(entry.path());
    // Directory iteration has no set order. Sorting fixes which of two files of the same kind and
    // stem wins, as the later one replaces the earlier in its map.
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
      queue_.push_back({file, {}, file.stem().string()});
  } else if (std::filesystem::is_regular_file(full, error)) {
    // The asset's name is the file name without folder or extension, so "ui/button.png" becomes
    // "button".
    queue_.push_back({full, {}, full.stem().string()});
  } else {
    trace("AssetManager: no file or folder " + path.string());
  }
}

void AssetManager::enqueueWithName(const std::string& url, const std::string& name) {
  // The path stays empty here; step recognises a web item by its url.
  queue_.push_back({{}, url, name});
}

void AssetManager::loadQueue(std::function<void(double)> onProgress) {
  auto job = std::make_shared<Job>();
  // The load takes the whole queue, so anything enqueued from now on waits for the next loadQueue.
  // An empty queue still leads to one report of 1.
  job->items = std::move(queue_);
  queue_.clear();
  job->onProgress = std::move(onProgress);
  ++running_;
  loop_.post([this, alive = std::weak_ptr<bool>(alive_), job] {
    if (!alive.expired())
      step(job);
  });
}

void AssetManager::report(const std::shared_ptr<Job>& job, double ratio) {
  // A faulty progress handler must not stop the load: later handlers wait for 1.
  if (job->onProgress)
    runGuarded([&] { job->onProgress(ratio); });
}

void AssetManager::step(const std::shared_ptr<Job>& job) {
  const std::size_t total = job->items.size();
  // The atlases are made and running_ is lowered before the last report, so a handler that waits
  // for 1 finds everything in place.
  if (job->next == total) {
    makeAtlases(*job);
    --running_;
    report(job, 1);
    return;
  }
  // This reference stays valid because the job's items do not change once the load has begun.
  const Item& item = job->items[job->next];
  if (!item.url.empty()) {
    // Nothing is posted here: loadUrl carries the chain on itself, so one item is in progress at a
    // time within a job.
    loadUrl(job, item);
    return;
  }
  loadFile(item, *job);
  ++job->next;
  // The extra 1 reserves a share for making the atlases. Three items report 0.25, 0.5 and 0.75,
  // and 1 follows after the atlases.
  report(job, static_cast<double>(job->next) / static_cast<double>(total + 1));
  loop_.post([this, alive = std::weak_ptr<bool>(alive_), job] {
    if (!alive.expired())
      step(job);
  });
}

void AssetManager::loadFile(const Item& item, Job& job) {
  try {
    auto bytes = readFile(item.path);
    switch (kindOf(item.path)) {
    case Kind::Texture:
      addTexture(item.name, std::move(bytes), item.path.string());
      break;
    case Kind::Sound:
      sounds_[item.name] = Sound::fromEncoded(std::move(bytes), item.name);
      break;
    case Kind::Xml: {
      auto doc = std::make_shared<pugi::xml_document>();
      const auto parsed = doc->load_buffer(bytes.data(), bytes.size());
      // pugixml reports a parse failure in its result, so it is thrown here to reach the same
      // trace as a read failure or a JSON error.
      if (!parsed)
        throw std::runtime_error(parsed.description());
      xmls_[item.name] = std::move(doc);
      // Noted after parsing succeeded, so makeAtlases does not look at broken files.
      job.xmlNames.push_back(item.name);
      break;
    }
    case Kind::Json:
      jsons_[item.name] = std::make_shared<const nlohmann::json>(nlohmann::json::parse(bytes));
      break;
    case Kind::Bytes:
      byteArrays_[item.name] = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
      break;
    }
  } catch (const std::exception& e) {
    trace("AssetManager: cannot load " + item.path.string() + ": " + e.what());
  }
}

// Catches its own errors because it is also called from a web response, outside the try block of
// loadFile.
void AssetManager::addTexture(const std::string& name, std::vector<std::uint8_t> bytes, const std::string& source) {
  try {
    textures_[name] = Texture::fromEncodedOnFirstUse(
        std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)), scaleFactor_);
  } catch (const std::exception& e) {
    trace("AssetManager: cannot load " + source + ": " + e.what());
  }
}

void AssetManager::loadUrl(const std::shared_ptr<Job>& job, const Item& item) {
  auto next = [this, job] {
    ++job->next;
    report(job, static_cast<double>(job->next) / static_cast<double>(job->items.size() + 1));
    step(job);
  };
  if (!isWebUrl(item.url) || !urls_) {
    trace("AssetManager: cannot load the picture \"" + item.name +
          "\": " + (urls_ ? "only http and https addresses are fetched" : "no URL requests here"));
    // Posted rather than called, since calling next here would nest step and loadUrl one level
    // deeper for each refused address.
    loop_.post([alive = std::weak_ptr<bool>(alive_), next] {
      if (!alive.expired())
        next();
    });
    return;
  }
  // The handler needs the request's id, but load returns it after the handler has been built, so
  // the two share this box.
  auto id = std::make_shared<RequestId>(0);
  UrlRequest request;
  request.url = item.url;
  *id = urls_->load(std::move(request), [this, alive = std::weak_ptr<bool>(alive_), id, name = item.name,
                                         next](const UrlResponse& response) {
    // Checked before any member is touched, as the manager may have been destroyed while the
    // request was under way.
    if (alive.expired())
      return;
    std::erase(requests_, *id);
    if (response.ok())
      addTexture(name, response.bytes, "the picture \"" + name + "\"");
    else
      trace("AssetManager: cannot load the picture \"" + name +
            "\": " + (response.error.empty() ? "status " + std::to_string(response.status) : response.error));
    // Runs after success and failure alike, so one missing picture does not stall the load.
    next();
  });
  requests_.push_back(*id);
}

void AssetManager::makeAtlases(const Job& job) {
  for (const auto& name : job.xmlNames) {
    const auto xml = find(xmls_, name);
    // The document can be gone by now, for example through removeXml, or because the same name
    // came up twice in this load and has already become an atlas.
    if (!xml)
      continue;
    const pugi::xml_node root = xml->child("TextureAtlas");
    if (!root)
      continue;
    std::string textureName = name;
    // An imagePath of "img/hero.png" looks up the texture "hero"; without the attribute, the
    // texture must share the XML file's name.
    if (const auto imagePath = root.attribute("imagePath"))
      textureName = std::filesystem::path(imagePath.as_string()).stem().string();
    const auto texture = find(textures_, textureName);
    // The description stays available through getXml when its texture is not loaded.
    if (!texture)
      continue;
    try {
      atlases_[name] = std::make_shared<TextureAtlas>(texture, root);
      // Erased after the atlas exists, so a failed atlas leaves its XML in place. The local `xml`
      // pointer keeps the document alive for root until then.
      xmls_.erase(name);
    } catch (const std::exception& e) {
      trace("AssetManager: atlas \"" + name + "\": " + e.what());
    }
  }
}

std::shared_ptr<Texture> AssetManager::getTexture(const std::string& name) const {
  // A texture stored under its own name hides an atlas region of the same name. Among atlases, the
  // first in the map's order that has the region wins.
  if (auto texture = find(textures_, name))
    return texture;
  for (const auto& [atlasName, atlas] : atlases_)
    if (auto region = atlas->getTexture(name))
      return region;
  return nullptr;
}

std::shared_ptr<TextureAtlas> AssetManager::getTextureAtlas(const std::string& name) const {
  return find(atlases_, name);
}

std::shared_ptr<Sound> AssetManager::getSound(const std::string& name) const {
  return find(sounds_, name);
}

std::shared_ptr<const pugi::xml_document> AssetManager::getXml(const std::string& name) const {
  return find(xmls_, name);
}

std::shared_ptr<const nlohmann::json> AssetManager::getJson(const std::string& name) const {
  return find(jsons_, name);
}

std::shared_ptr<const std::vector<std::uint8_t>> AssetManager::getByteArray(const std::string& name) const {
  return find(byteArrays_, name);
}

void AssetManager::removeTexture(const std::string& name, bool dispose) {
  const auto found = textures_.find(name);
  if (found == textures_.end())
    return;
  // Disposing affects everyone who still holds this texture; without it, other holders keep theirs
  // and the manager just lets go.
  if (dispose)
    found->second->dispose();
  textures_.erase(found);
}

void AssetManager::removeTextureAtlas(const std::string& name, bool dispose) {
  const auto found = atlases_.find(name);
  if (found == atlases_.end())
    return;
  // Disposes the picture shared by all regions of the atlas; the entry in textures_ is not removed
  // here.
  if (dispose)
    found->second->texture()->dispose();
  atlases_.erase(found);
}

void AssetManager::removeSound(const std::string& name) {
  sounds_.erase(name);
}

void AssetManager::removeXml(const std::string& name) {
  xmls_.erase(name);
}

void AssetManager::removeJson(const std::string& name) {
  jsons_.erase(name);
}

void AssetManager::removeByteArray(const std::string& name) {
  byteArrays_.erase(name);
}

} // namespace engine
