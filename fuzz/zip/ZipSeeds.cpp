// Writes the seed corpus of fuzz_zip into the folder named by its argument, in both of the target's forms: a few
// tiny valid archives as they stand, so that mutations start from the local headers, the central directory and
// both compression methods instead of from nothing; and the entries of archives like the game's, whole and with
// a size or a checksum overwritten.
#include "ZipInput.h"
#include "tools/assetgen/ZipWriter.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The first byte picks the target's form: 0 for an archive as it stands, 1 for entries.
void write(const std::filesystem::path& folder, const std::string& name, std::uint8_t form,
           const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(folder / name, std::ios::binary);
  out.put(static_cast<char>(form));
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out)
    throw std::runtime_error("cannot write " + (folder / name).string());
}

std::vector<std::uint8_t> bytesOf(const std::string& text) {
  return {text.begin(), text.end()};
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
  write(folder, "empty.zip", 0, empty);

  assetgen::ZipWriter stored;
  stored.add("version", std::string("2"), false);
  write(folder, "stored.zip", 0, stored.finish());

  assetgen::ZipWriter deflated;
  deflated.add("library.json", std::string(R"({"symbols":[{"name":"a"},{"name":"a"},{"name":"a"}]})"));
  write(folder, "deflated.zip", 0, deflated.finish());

  assetgen::ZipWriter several;
  several.add("a.txt", std::string("abcabcabcabc"));
  several.add("sub/", std::string(), false);
  several.add("sub/b.bin", std::vector<std::uint8_t>{0, 1, 2, 3, 255, 254}, false);
  several.add("sub/empty", std::string());
  write(folder, "several.zip", 0, several.finish());

  // A library's entries, then the same with its sizes and checksums claimed otherwise.
  fuzzzip::Input library;
  library.entries = {
      {"library.json", bytesOf(R"({"frameRate":30,"movies":[],"textureGroups":[{"scaleFactor":1,"atlases":[]}]})"),
       true},
      {"md5", bytesOf("3102668757d956191c5a6968d521a5ce"), true},
      {"version", bytesOf("2"), false},
      {"atlas0.png", {0x89, 'P', 'N', 'G', 13, 10, 26, 10}, false},
      {"sub/", {}, false},
  };
  write(folder, "library.entries", 1, library.encode());
  const struct {
    const char* name;
    fuzzzip::Patch patch;
  } patched[] = {
      {"longer.entries", {0x80, 3, 1}},      // the directory claims 1 byte of library.json
      {"shorter.entries", {0x82, 3, 64}},    // and 64 bytes of version
      {"huge.entries", {0x80, 3, 1u << 30}}, // and a gigabyte
      {"checksum.entries", {0x81, 1, 0}},    // a CRC that does not match
      {"stored.entries", {0x80, 0, 0}},      // deflated bytes said to be stored
  };
  for (const auto& [name, patch] : patched) {
    fuzzzip::Input input = library;
    input.patches = {patch, {static_cast<std::uint8_t>(patch.record & 0x7f), patch.field, patch.value}};
    write(folder, name, 1, input.encode());
  }
  return 0;
}
