// The archive reader on arbitrary bytes, two ways, chosen by the first byte.
//   0: the rest is an archive as it stands; opening it and reading every entry may fail only with an exception.
//   otherwise: the rest describes entries, which ZipWriter writes into a sound archive, and then fields of its
//      headers are overwritten as the input says (see ZipInput.h). Left whole, the archive must read back exactly
//      as written; overwritten, it may fail only with an exception.
// Random bytes are mostly refused by libzip before the reader's own code runs; written archives with a size or a
// checksum changed here and there reach what the reader itself checks: the sizes it trusts and the names it finds.
#include "ZipInput.h"
#include "engine/assets/ZipArchive.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

// Everything the reader offers, on every entry and on a name it does not hold.
void readAll(const engine::ZipArchive& zip, const std::vector<fuzzzip::Entry>* written) {
  if (written && zip.names().size() != written->size())
    std::abort();
  for (std::size_t i = 0; i < zip.names().size(); ++i) {
    const std::string& name = zip.names()[i];
    if (!zip.contains(name))
      std::abort();
    try {
      const auto bytes = zip.read(name);
      if (written && ((*written)[i].name != name || (*written)[i].bytes != bytes))
        std::abort();
    } catch (const std::runtime_error&) {
      if (written)
        std::abort();
    }
  }
  const std::string missing = "\x01missing";
  if (zip.contains(missing))
    std::abort();
  try {
    zip.read(missing);
    std::abort();
  } catch (const std::runtime_error&) {
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  if (data[0] == 0) {
    try {
      readAll(engine::ZipArchive(std::vector<std::uint8_t>(data + 1, data + size)), nullptr);
    } catch (const std::runtime_error&) {
    }
    return 0;
  }
  const fuzzzip::Input input = fuzzzip::Input::parse(data + 1, size - 1);
  std::vector<std::uint8_t> archive;
  try {
    archive = input.write();
  } catch (const std::runtime_error&) {
    return 0; // names ZipWriter refuses, such as one given twice
  }
  const bool whole = !input.patch(archive);
  try {
    readAll(engine::ZipArchive(std::move(archive)), whole ? &input.entries : nullptr);
  } catch (const std::runtime_error&) {
    if (whole)
      std::abort();
  }
  return 0;
}
