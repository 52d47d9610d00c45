#pragma once

// The entry form of fuzz_zip's input (after its first byte), shared with the seed writer:
//   a byte n, then n % 4 patches of 6 bytes: the record (bit 7: the central directory's, else the local header;
//   the rest: which entry), the field (see kFields), and the value, 4 bytes little-endian (2-byte fields take
//   the low half);
//   then entries to the end, at most 16: a flag byte (bit 0: deflate), a byte n and a name of n % 24 + 1 bytes
//   (each taken into a plain alphabet, so names read back as they were written), a 2-byte little-endian length
//   and that many bytes of content (fewer when the input ends first).
#include "tools/assetgen/ZipWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzzip {

struct Entry {
  std::string name;
  std::vector<std::uint8_t> bytes;
  bool compress = false;
};

struct Patch {
  std::uint8_t record = 0;
  std::uint8_t field = 0;
  std::uint32_t value = 0;
};

// Header fields as offsets into a local header and a central directory record, and their width.
struct Field {
  int local;
  int central;
  int width;
};
inline constexpr Field kFields[] = {
    {8, 10, 2},  // compression method
    {14, 16, 4}, // CRC-32
    {18, 20, 4}, // compressed size
    {22, 24, 4}, // uncompressed size
    {26, 28, 2}, // name length
    {28, 30, 2}, // extra field length
    {-1, 42, 4}, // offset of the local header (central only)
};
inline constexpr std::size_t kMaxEntries = 16;
inline constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789_./";

struct Input {
  std::vector<Patch> patches;
  std::vector<Entry> entries;

  static Input parse(const std::uint8_t* data, std::size_t size) {
    Input input;
    std::size_t at = 0;
    const auto byte = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
    const int patches = byte() % 4;
    for (int i = 0; i < patches; ++i) {
      Patch p;
      p.record = byte();
      p.field = byte();
      for (int k = 0; k < 4; ++k)
        p.value |= static_cast<std::uint32_t>(byte()) << (8 * k);
      input.patches.push_back(p);
    }
    while (at < size && input.entries.size() < kMaxEntries) {
      Entry e;
      e.compress = (byte() & 1) != 0;
      const std::size_t nameLength = byte() % 24 + 1;
      for (std::size_t k = 0; k < nameLength; ++k)
        e.name += kAlphabet[byte() % (sizeof kAlphabet - 1)];
      std::size_t length = byte();
      length |= static_cast<std::size_t>(byte()) << 8;
      length = std::min(length, size - std::min(at, size));
      e.bytes.assign(data + at, data + at + length);
      at += length;
      input.entries.push_back(std::move(e));
    }
    return input;
  }

  // The inverse of parse, for the seeds: names already in the alphabet come back as they are.
  std::vector<std::uint8_t> encode() const {
    std::vector<std::uint8_t> out;
    out.push_back(static_cast<std::uint8_t>(patches.size()));
    for (const auto& p : patches) {
      out.push_back(p.record);
      out.push_back(p.field);
      for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<std::uint8_t>(p.value >> (8 * k)));
    }
    for (const auto& e : entries) {
      out.push_back(e.compress ? 1 : 0);
      out.push_back(static_cast<std::uint8_t>(e.name.size() - 1));
      for (char c : e.name)
        out.push_back(static_cast<std::uint8_t>(std::string_view(kAlphabet).find(c)));
      out.push_back(static_cast<std::uint8_t>(e.bytes.size()));
      out.push_back(static_cast<std::uint8_t>(e.bytes.size() >> 8));
      out.insert(out.end(), e.bytes.begin(), e.bytes.end());
    }
    return out;
  }

  std::vector<std::uint8_t> write() const {
    assetgen::ZipWriter zip;
    for (const auto& e : entries)
      zip.add(e.name, e.bytes, e.compress);
    return zip.finish();
  }

  // Overwrites the fields the patches name; true when a byte changed.
  bool patch(std::vector<std::uint8_t>& archive) const {
    const auto read = [&](std::size_t at, int width) {
      std::uint32_t v = 0;
      for (int k = 0; k < width && at + k < archive.size(); ++k)
        v |= static_cast<std::uint32_t>(archive[at + k]) << (8 * k);
      return v;
    };
    // The records, walked from the end record as ZipWriter lays them out.
    std::vector<std::size_t> locals;
    std::vector<std::size_t> centrals;
    if (archive.size() < 22)
      return false;
    const std::size_t end = archive.size() - 22;
    std::size_t central = read(end + 16, 4);
    const std::uint32_t count = read(end + 10, 2);
    for (std::uint32_t i = 0; i < count && central + 46 <= archive.size(); ++i) {
      centrals.push_back(central);
      locals.push_back(read(central + 42, 4));
      central += 46 + read(central + 28, 2) + read(central + 30, 2) + read(central + 32, 2);
    }
    bool changed = false;
    for (const auto& p : patches) {
      if (centrals.empty())
        break;
      const Field& field = kFields[p.field % std::size(kFields)];
      const bool inCentral = (p.record & 0x80) != 0 || field.local < 0;
      const std::size_t entry = (p.record & 0x7f) % centrals.size();
      const std::size_t at = (inCentral ? centrals[entry] + field.central : locals[entry] + field.local);
      for (int k = 0; k < field.width && at + k < archive.size(); ++k) {
        const auto b = static_cast<std::uint8_t>(p.value >> (8 * k));
        changed = changed || archive[at + k] != b;
        archive[at + k] = b;
      }
    }
    return changed;
  }
};

} // namespace fuzzzip
