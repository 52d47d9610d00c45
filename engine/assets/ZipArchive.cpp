#include "engine/assets/ZipArchive.h"

#include <stdexcept>
#include <zip.h>

namespace engine {

struct ZipArchive::Impl {
  std::vector<std::uint8_t> bytes;
  zip_t* archive = nullptr;
  ~Impl() {
    if (archive)
      zip_discard(archive);
  }
};

namespace {

// No asset of the game comes near this; a larger entry is a damaged or hostile archive (a zip bomb).
constexpr zip_uint64_t kMaxEntryBytes = 256u << 20;

std::string errorText(zip_error_t* error) {
  std::string text = zip_error_strerror(error);
  zip_error_fini(error);
  return text;
}

} // namespace

ZipArchive::ZipArchive(std::vector<std::uint8_t> bytes) : impl_(std::make_unique<Impl>()) {
  // libzip takes no bytes for an empty archive; an asset of no bytes is a broken download, not an archive.
  if (bytes.empty())
    throw std::runtime_error("Not a zip archive: no bytes");
  impl_->bytes = std::move(bytes);
  zip_error_t error;
  zip_error_init(&error);
  // The source only borrows the buffer: the archive lives no longer than impl_, which owns the bytes.
  zip_source_t* source = zip_source_buffer_create(impl_->bytes.data(), impl_->bytes.size(), 0, &error);
  if (!source)
    throw std::runtime_error("Not a zip archive: " + errorText(&error));
  impl_->archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!impl_->archive) {
    zip_source_free(source);
    throw std::runtime_error("Not a zip archive: " + errorText(&error));
  }
  zip_error_fini(&error);
  const zip_int64_t count = zip_get_num_entries(impl_->archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(impl_->archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    if (!name)
      throw std::runtime_error(std::string("Damaged zip archive: ") + zip_strerror(impl_->archive));
    names_.emplace_back(name);
  }
}

ZipArchive::~ZipArchive() = default;

bool ZipArchive::contains(const std::string& name) const {
  return zip_name_locate(impl_->archive, name.c_str(), ZIP_FL_ENC_GUESS) >= 0;
}

std::vector<std::uint8_t> ZipArchive::read(const std::string& name) const {
  const zip_int64_t index = zip_name_locate(impl_->archive, name.c_str(), ZIP_FL_ENC_GUESS);
  if (index < 0)
    throw std::runtime_error("No entry \"" + name + "\" in zip archive");
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(impl_->archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
    throw std::runtime_error("Damaged zip entry \"" + name + "\": " + zip_strerror(impl_->archive));
  if (stat.size > kMaxEntryBytes)
    throw std::runtime_error("Zip entry \"" + name + "\" is too large: " + std::to_string(stat.size) + " bytes");
  zip_file_t* file = zip_fopen_index(impl_->archive, static_cast<zip_uint64_t>(index), 0);
  if (!file)
    throw std::runtime_error("Damaged zip entry \"" + name + "\": " + zip_strerror(impl_->archive));
  // The stored size is not trusted for the allocation: damaged headers may claim gigabytes.
  std::vector<std::uint8_t> out;
  std::uint8_t chunk[16384];
  for (;;) {
    const zip_int64_t got = zip_fread(file, chunk, sizeof chunk);
    if (got < 0) {
      std::string reason = zip_file_strerror(file);
      zip_fclose(file);
      throw std::runtime_error("Damaged zip entry \"" + name + "\": " + reason);
    }
    if (got == 0)
      break;
    out.insert(out.end(), chunk, chunk + got);
    if (out.size() > stat.size) {
      zip_fclose(file);
      throw std::runtime_error("Damaged zip entry \"" + name + "\": longer than its stored size");
    }
  }
  const int closed = zip_fclose(file);
  if (closed != 0) {
    zip_error_t error;
    zip_error_init_with_code(&error, closed);
    throw std::runtime_error("Damaged zip entry \"" + name + "\": " + errorText(&error));
  }
  if (out.size() != stat.size)
    throw std::runtime_error("Damaged zip entry \"" + name + "\": shorter than its stored size");
  return out;
}

} // namespace engine
