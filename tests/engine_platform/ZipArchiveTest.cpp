/*
 * Builds a small zip in memory and checks that ZipArchive lists and reads it, and reports damage
 * as std::runtime_error. sample() supplies the archive both tests start from, and bigText() can be
 * built again to compare with what was read back. Damage shows up in one of two places: in the
 * constructor or, for bad entry data, in read().
 */
#include "engine/assets/ZipArchive.h"

#include "Fixtures.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using engine::ZipArchive;
using fixtures::Bytes;

namespace {

Bytes bigText() {
  std::string text;
  for (int i = 0; i < 20000; ++i)
    text += "frame " + std::to_string(i) + "\n";
  return fixtures::bytesOf(text);
}

Bytes sample() {
  return fixtures::makeZip({{"library.json", fixtures::bytesOf("{\"version\":\"2\"}")},
                            {"sub/", {}},
                            {"sub/atlas0.txt", bigText()},
                            {"empty", {}}});
}

} // namespace

TEST(ZipArchive, ListsEntriesInArchiveOrderAndReadsThem) {
  ZipArchive zip(sample());
  EXPECT_EQ(zip.names(), (std::vector<std::string>{"library.json", "sub/", "sub/atlas0.txt", "empty"}));
  EXPECT_TRUE(zip.contains("sub/atlas0.txt"));
  EXPECT_FALSE(zip.contains("atlas0.txt"));
  EXPECT_EQ(zip.read("library.json"), fixtures::bytesOf("{\"version\":\"2\"}"));
  EXPECT_EQ(zip.read("sub/atlas0.txt"), bigText());
  EXPECT_TRUE(zip.read("empty").empty());
  EXPECT_THROW(zip.read("missing.png"), std::runtime_error);
}

TEST(ZipArchive, DamagedBytesAreErrorsNeverCrashes) {
  const Bytes good = sample();
  // Offset of the first match. It lands in the entry's local header, because the central directory
  // with its second copy of the name comes after the entry data.
  const auto findText = [&](const std::string& text) {
    return std::search(good.begin(), good.end(), text.begin(), text.end()) - good.begin();
  };
  struct Case {
    const char* rule;
    std::function<Bytes()> bytes;
    bool opens; // false: the constructor throws; true: reading "sub/atlas0.txt" throws
  };
  const Case cases[] = {
      {"no bytes", [] { return Bytes{}; }, false},
      {"not an archive", [] { return fixtures::bytesOf("this is plainly some text, not a zip file at all"); }, false},
      {"cut before the directory", [&] { return Bytes(good.begin(), good.begin() + good.size() / 2); }, false},
      {"last byte missing", [&] { return Bytes(good.begin(), good.end() - 1); }, false},
      {"compressed data flipped",
       [&] {
         Bytes b = good;
         // The deflated stream of the big entry starts right after its local header and name.
         const auto at = findText("sub/atlas0.txt") + 14 + 40;
         // The name is 14 bytes long and the damage begins 40 bytes further on, inside the stream.
         // XOR with a nonzero value changes each of the 16 bytes, and the directory stays intact.
         for (int i = 0; i < 16; ++i)
           b[at + i] ^= 0x5A;
         return b;
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    if (!c.opens) {
      EXPECT_THROW(ZipArchive{c.bytes()}, std::runtime_error);
      continue;
    }
    ZipArchive zip(c.bytes());
    EXPECT_THROW(zip.read("sub/atlas0.txt"), std::runtime_error);
    // Damage in one entry must leave the others readable.
    EXPECT_EQ(zip.read("library.json"), fixtures::bytesOf("{\"version\":\"2\"}"));
  }
}
