#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <vector>

namespace pugi {
class xml_document;
}

namespace engine {

class MainLoop;
class Sound;
class Texture;
class TextureAtlas;
class UrlLoader;

// Loads the application's files and web pictures into named assets, one map per kind. A file's name is its
// file name without folder or extension ("assets/audio/click_sfx.wav" -> "click_sfx"):
//   .png .jpg .jpeg -> textures; .wav .ogg .mp3 -> sounds; .xml .pex -> XML; .json -> JSON;
//   .zip and anything else -> byte arrays (an archive is kept as its bytes, opened by whoever uses it).
// An atlas XML loaded with the texture of the same name (or of its imagePath) becomes a texture atlas whose
// regions getTexture also finds. A picture is decoded when a renderer first uploads it, so that one no screen shows
// yet costs its file's bytes alone. A file that cannot be read, or a picture whose header is no PNG's or JPEG's, is
// traced and skipped; loading goes on.
class AssetManager {
public:
  // Relative paths are taken from `root` (the application folder). `urls` fetches the pictures queued by
  // address; without one they are traced and skipped.
  explicit AssetManager(std::filesystem::path root, double scaleFactor = 1, UrlLoader* urls = nullptr);
  AssetManager(std::filesystem::path root, double scaleFactor, UrlLoader* urls, MainLoop& loop);
  ~AssetManager();
  AssetManager(const AssetManager&) = delete;
  AssetManager& operator=(const AssetManager&) = delete;

  // A file, or a folder with every file below it (in path order).
  void enqueue(const std::filesystem::path& path);
  // A picture at a web address (http or https only), stored as the texture `name`.
  void enqueueWithName(const std::string& url, const std::string& name);
  std::size_t numQueuedAssets() const { return queue_.size(); }

  // Loads what is queued, one asset a turn of the main loop. `onProgress` is called on later turns only, with
  // ratios rising to exactly 1 on the last. A second call while a load runs starts a second, separate load
  // of what has been queued since; each reaches 1.
  void loadQueue(std::function<void(double ratio)> onProgress);
  bool isLoading() const { return running_ > 0; }

  // Each answers null for a name it does not hold.
  std::shared_ptr<Texture> getTexture(const std::string& name) const;
  std::shared_ptr<TextureAtlas> getTextureAtlas(const std::string& name) const;
  std::shared_ptr<Sound> getSound(const std::string& name) const;
  std::shared_ptr<const pugi::xml_document> getXml(const std::string& name) const;
  std::shared_ptr<const nlohmann::json> getJson(const std::string& name) const;
  std::shared_ptr<const std::vector<std::uint8_t>> getByteArray(const std::string& name) const;

  // removeTexture and removeTextureAtlas free the pixels unless `dispose` is false.
  void removeTexture(const std::string& name, bool dispose = true);
  void removeTextureAtlas(const std::string& name, bool dispose = true);
  void removeSound(const std::string& name);
  void removeXml(const std::string& name);
  void removeJson(const std::string& name);
  void removeByteArray(const std::string& name);

private:
  struct Item {
    std::filesystem::path path; // a file, or empty for a web picture
    std::string url;
    std::string name;
  };
  struct Job;

  void step(const std::shared_ptr<Job>& job);
  void loadFile(const Item& item, Job& job);
  void loadUrl(const std::shared_ptr<Job>& job, const Item& item);
  void addTexture(const std::string& name, std::vector<std::uint8_t> bytes, const std::string& source);
  void makeAtlases(const Job& job);
  void report(const std::shared_ptr<Job>& job, double ratio);

  std::filesystem::path root_;
  double scaleFactor_;
  UrlLoader* urls_;
  MainLoop& loop_;
  std::vector<Item> queue_;
  int running_ = 0;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
  std::map<std::string, std::shared_ptr<TextureAtlas>> atlases_;
  std::map<std::string, std::shared_ptr<Sound>> sounds_;
  std::map<std::string, std::shared_ptr<const pugi::xml_document>> xmls_;
  std::map<std::string, std::shared_ptr<const nlohmann::json>> jsons_;
  std::map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>> byteArrays_;
  // Work posted to the loop and answers of web requests check that the manager still lives.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<std::uint64_t> requests_;
};

} // namespace engine
