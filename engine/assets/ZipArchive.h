#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Reads a zip archive held in memory (the asset store keeps archives as byte arrays).
class ZipArchive {
public:
  // Throws std::runtime_error when the bytes are not a readable zip archive.
  explicit ZipArchive(std::vector<std::uint8_t> bytes);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // Entry names in archive order, folders included as they are stored ("atlas0.png", "sub/").
  const std::vector<std::string>& names() const { return names_; }
  bool contains(const std::string& name) const;
  // The entry's uncompressed bytes; throws std::runtime_error when absent or damaged.
  std::vector<std::uint8_t> read(const std::string& name) const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<std::string> names_;
};

} // namespace engine
