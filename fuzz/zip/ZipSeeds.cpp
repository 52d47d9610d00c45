// Writes the seed corpus of fuzz_zip into the folder named by its argument: a few tiny valid archives, so that
// mutations start from the local headers, the central directory and both compression methods instead of from
// nothing.
#include "tools/assetgen/ZipWriter.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

void write(const std::filesystem::path& folder, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(folder / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out)
    throw std::runtime_error("cannot write " + (folder / name).string());
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_zip_seeds <folder>\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);

  // An archive without entries is its end record alone.
  std::vector<std::uint8_t> empty = {'P', 'K', 5, 6};
  empty.resize(22, 0);
  write(folder, "empty.zip", empty);

  assetgen::ZipWriter stored;
  stored.add("version", std::string("2"), false);
  write(folder, "stored.zip", stored.finish());

  assetgen::ZipWriter deflated;
  deflated.add("library.json", std::string(R"({"symbols":[{"name":"a"},{"name":"a"},{"name":"a"}]})"));
  write(folder, "deflated.zip", deflated.finish());

  assetgen::ZipWriter several;
  several.add("a.txt", std::string("abcabcabcabc"));
  several.add("sub/", std::string(), false);
  several.add("sub/b.bin", std::vector<std::uint8_t>{0, 1, 2, 3, 255, 254}, false);
  several.add("sub/empty", std::string());
  write(folder, "several.zip", several.finish());
  return 0;
}
