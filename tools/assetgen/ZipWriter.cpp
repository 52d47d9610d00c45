/*
 * Collects named blocks of bytes and packs them through libzip into an archive held in memory. add
 * only stores an entry; finish adds them to the archive in that order, closes it and reads the
 * result back from the target buffer.
 */
#include "tools/assetgen/ZipWriter.h"

#include <stdexcept>
#include <zip.h>

namespace assetgen {

namespace {

// 2020-01-01 00:00 in MS-DOS form: a fixed date independent of the clock and the time zone.
constexpr zip_uint16_t kDosTime = 0;
// The year counts from 1980 above bit 9, the month starts at bit 5 and the day fills the low bits:
// 20480 + 32 + 1 = 20513.
constexpr zip_uint16_t kDosDate = ((2020 - 1980) << 9) | (1 << 5) | 1;
constexpr zip_uint32_t kUnixFileMode = 0100644;

[[noreturn]] void fail(const std::string& what, zip_error_t* error) {
  std::string message = what + ": " + zip_error_strerror(error);
  throw std::runtime_error(message);
}

} // namespace

void ZipWriter::add(std::string name, std::vector<std::uint8_t> bytes, bool compress) {
  entries_.push_back({std::move(name), std::move(bytes), compress});
}

void ZipWriter::add(std::string name, const std::string& text, bool compress) {
  add(std::move(name), std::vector<std::uint8_t>(text.begin(), text.end()), compress);
}

std::vector<std::uint8_t> ZipWriter::finish() const {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!target) {
    fail("zip buffer", &error);
  }
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  if (!archive) {
    zip_source_free(target);
    fail("zip open", &error);
  }
  // The target must outlive zip_close, which writes into it.
  zip_source_keep(target);
  // The message is built before zip_discard, which frees the archive together with its error text.
  // The discard gives up the archive's hold on the target, and the free gives up the one kept
  // above.
  auto abandon = [&](const std::string& what) {
    std::string message = what + ": " + zip_strerror(archive);
    zip_discard(archive);
    zip_source_free(target);
    throw std::runtime_error(message);
  };
  for (const Entry& entry : entries_) {
    // The final 0 leaves ownership with entries_; libzip reads the bytes as late as zip_close, so
    // they must stay unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
    if (!source) {
      abandon("zip entry " + entry.name);
    }
    zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // The archive takes over a source only when the add succeeds.
      zip_source_free(source);
      abandon("zip entry " + entry.name);
    }
    auto i = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive, i, entry.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 9) < 0 ||
        zip_file_set_dostime(archive, i, kDosTime, kDosDate, 0) < 0 ||
        zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX, kUnixFileMode << 16) < 0) {
      abandon("zip entry " + entry.name);
    }
  }
  // A failed close leaves the archive allocated, so it can still be discarded.
  if (zip_close(archive) < 0) {
    abandon("zip close");
  }

  std::vector<std::uint8_t> bytes;
  if (zip_source_open(target) < 0) {
    zip_source_free(target);
    throw std::runtime_error("zip buffer unreadable");
  }
  std::uint8_t chunk[65536];
  zip_int64_t got;
  while ((got = zip_source_read(target, chunk, sizeof chunk)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  zip_source_close(target);
  zip_source_free(target);
  // The loop ends on 0 at the end of the data and on a negative value on failure; the target is
  // released in both cases first.
  if (got < 0) {
    throw std::runtime_error("zip buffer unreadable");
  }
  return bytes;
}

} // namespace assetgen
