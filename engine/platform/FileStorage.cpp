#include "engine/platform/FileStorage.h"

#include "engine/core/Trace.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace engine {

namespace {

void checkSlotName(const std::string& slot) {
  const bool valid =
      !slot.empty() && slot.size() <= 200 && slot.front() != '.' && std::all_of(slot.begin(), slot.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.';
      });
  if (!valid)
    throw std::invalid_argument("Invalid storage slot name \"" + slot + "\"");
}

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error) {
  throw std::runtime_error("Storage: cannot " + what + " " + path.string() + ": " + std::strerror(error));
}

void writeAll(int fd, const std::string& text, const std::filesystem::path& path) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      fail("write", path, errno);
    done += static_cast<std::size_t>(n);
  }
}

void syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    fail("open", folder, errno);
  const int synced = ::fsync(fd);
  const int error = errno;
  ::close(fd);
  if (synced != 0)
    fail("sync", folder, error);
}

} // namespace

FileStorage::FileStorage(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::filesystem::create_directories(folder_);
}

std::filesystem::path FileStorage::fileOf(const std::string& slot) const {
  checkSlotName(slot);
  return folder_ / (slot + ".json");
}

FileStorage::Entries& FileStorage::entries(const std::string& slot) {
  const auto found = slots_.find(slot);
  if (found != slots_.end())
    return found->second;
  const auto path = fileOf(slot);
  Entries loaded;
  std::ifstream in(path, std::ios::binary);
  if (in) {
    std::ostringstream text;
    text << in.rdbuf();
    in.close();
    const auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_object()) {
      for (const auto& [key, value] : json.items()) {
        if (value.is_string())
          loaded[key] = value.get<std::string>();
        else
          trace("Storage: slot \"" + slot + "\" entry \"" + key + "\" is not text; dropped");
      }
    } else {
      // Never overwrite what cannot be read: it may be the only copy of a player's progress.
      auto aside = path;
      aside += ".broken";
      std::error_code error;
      std::filesystem::rename(path, aside, error);
      trace("Storage: slot \"" + slot + "\" is unreadable; kept as " + aside.filename().string());
    }
  }
  return slots_.emplace(slot, std::move(loaded)).first->second;
}

std::optional<std::string> FileStorage::get(const std::string& slot, const std::string& key) {
  const Entries& slotEntries = entries(slot);
  const auto e = slotEntries.find(key);
  if (e == slotEntries.end())
    return std::nullopt;
  return e->second;
}

void FileStorage::set(const std::string& slot, const std::string& key, std::string value) {
  entries(slot)[key] = std::move(value);
}

void FileStorage::remove(const std::string& slot, const std::string& key) {
  entries(slot).erase(key);
}

void FileStorage::flush(const std::string& slot) {
  const auto path = fileOf(slot);
  std::string text;
  try {
    text = nlohmann::json(entries(slot)).dump();
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error("Storage: cannot encode slot \"" + slot + "\": " + e.what());
  }
  auto temp = path;
  temp += ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0)
    fail("create", temp, errno);
  try {
    writeAll(fd, text, temp);
    if (::fsync(fd) != 0)
      fail("sync", temp, errno);
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    fail("close", temp, error);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    fail("replace", path, error);
  }
  syncFolder(folder_);
}

} // namespace engine
