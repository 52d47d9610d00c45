// Arbitrary bytes as a zip archive: opening it and reading every entry may fail only with an exception.
#include "engine/assets/ZipArchive.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    engine::ZipArchive zip(std::vector<std::uint8_t>(data, data + size));
    for (const auto& name : zip.names()) {
      try {
        zip.read(name);
      } catch (const std::runtime_error&) {
      }
    }
  } catch (const std::runtime_error&) {
  }
  return 0;
}
