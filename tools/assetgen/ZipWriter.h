#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// Builds a zip archive in memory with a fixed entry order, timestamp and attributes, so the same entries always
// give the same bytes.
class ZipWriter {
public:
  // `compress` false stores the entry as it is (for data that is compressed already, such as PNG).
  void add(std::string name, std::vector<std::uint8_t> bytes, bool compress = true);
  void add(std::string name, const std::string& text, bool compress = true);

  // Throws std::runtime_error when libzip fails.
  std::vector<std::uint8_t> finish() const;

private:
  struct Entry {
    std::string name;
    std::vector<std::uint8_t> bytes;
    bool compress;
  };
  std::vector<Entry> entries_;
};

} // namespace assetgen
