/*
 * Checks readFile against real files in the temporary folder: the bytes must come back unchanged,
 * and a path that cannot be read must throw.
 */
#include "engine/core/Files.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The stream is a temporary, so the file is flushed and closed before the path is returned and
// read.
std::filesystem::path written(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const auto path = std::filesystem::temp_directory_path() / ("korvaxa_files_test_" + name);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return path;
}

} // namespace

TEST(Files, ReadsAWholeFileAsItsBytes) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  // Three MiB in which i * 7 repeats every 256 bytes and i / 4096 shifts the pattern from block to
  // block, so a lost or repeated block would show.
  std::vector<std::uint8_t> large(3 << 20);
  for (std::size_t i = 0; i < large.size(); ++i)
    large[i] = static_cast<std::uint8_t>(i * 7 + i / 4096);
  const Case cases[] = {
      {"empty", {}},
      {"one byte", {0x2A}},
      {"binary with zeros and line ends", {0, '\r', '\n', 0x1A, 0xFF, 0}},
      {"larger than any stream buffer", large},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = written(c.name, c.bytes);
    EXPECT_EQ(readFile(path), c.bytes);
    std::filesystem::remove(path);
  }
}

// A folder must fail with the same message as a missing file, not read as empty.
TEST(Files, AFileThatIsNotThereOrIsAFolderCannotBeOpened) {
  const auto folder = std::filesystem::temp_directory_path();
  for (const auto& path : {folder / "korvaxa_files_test_missing", folder}) {
    SCOPED_TRACE(path.string());
    try {
      readFile(path);
      ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "cannot open the file");
    }
  }
}
