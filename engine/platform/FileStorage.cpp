/*
 * Holds the slots in memory and saves each as a JSON file. The first use of a slot reads its file
 * into slots_; get(), set() and remove() work on that copy, so changes are lost unless flush()
 * follows. flush() writes and syncs a temporary file, keeps an unreadable old file apart, renames
 * the new one into place and syncs the folder, in that order. A failure before the rename is
 * thrown and leaves the old file in place.
 */
#include "engine/platform/FileStorage.h"

#include "engine/core/Trace.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

// The length limit leaves room for suffixes: a slot of 200 characters plus ".json" (5),
// ".unreadable-" (12) and the time stamp (20) makes 237, below the usual file name limit of 255.
void checkSlotName(const std::string& slot) {
  const bool valid =
      !slot.empty() && slot.size() <= 200 && slot.front() != '.' && std::all_of(slot.begin(), slot.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.';
      });
  if (!valid)
    throw std::invalid_argument("Invalid storage slot name \"" + slot + "\"");
}

// The error number is passed in because a close or unlink made after the failing call may change
// errno.
[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error) {
  throw std::runtime_error("Storage: cannot " + what + " " + path.string() + ": " + std::strerror(error));
}

// write() may take only part of the text: if it takes 60 of 100 bytes, the next call goes on at
// byte 60.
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

// A rename is recorded in the folder, so without this sync a power cut could bring the old file
// back after flush() has returned.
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

// Reads the whole file; false when there is none. A file that exists but cannot be read sets `unreadable`.
bool readFile(const std::filesystem::path& path, std::string& text, std::optional<std::string>& unreadable) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT)
      return false;
    // Returning true here separates a file that cannot be opened from an absent one, which counts
    // as an empty slot.
    unreadable = std::strerror(errno);
    return true;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      unreadable = std::strerror(errno);
    if (n <= 0)
      break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

// The current UTC time to the millisecond, in an order that sorts as text: 20261227T171504.123Z.
std::string utcStamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
  std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
  return text;
}

// Removes all but the newest kept copies of a slot's unreadable files.
void pruneUnreadable(const std::filesystem::path& folder, const std::string& prefix) {
  std::vector<std::filesystem::path> kept;
  std::error_code error;
  // The save itself is done: nothing here may fail it.
  for (auto entry = std::filesystem::directory_iterator(folder, error);
       !error && entry != std::filesystem::directory_iterator(); entry.increment(error))
    if (entry->path().filename().string().starts_with(prefix))
      kept.push_back(entry->path());
  std::sort(kept.begin(), kept.end());
  // The stamps sort oldest first. With 7 copies, i takes 0 and 1 and the newest 5 stay; adding on
  // the left avoids an unsigned wrap when there are fewer than 5.
  for (std::size_t i = 0; i + FileStorage::keptUnreadable < kept.size(); ++i) {
    std::filesystem::remove(kept[i], error);
    trace("Storage: removed the older unreadable copy " + kept[i].filename().string());
  }
}

} // namespace

FileStorage::FileStorage(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::filesystem::create_directories(folder_);
}

std::filesystem::path FileStorage::fileOf(const std::string& slot) const {
  checkSlotName(slot);
  return folder_ / (slot + ".json");
}

// Reads the file on first use only, so later changes to it by others go unseen. The reference
// stays valid because a std::map does not move its elements and no slot is erased.
FileStorage::Slot& FileStorage::slotOf(const std::string& slot) {
  const auto found = slots_.find(slot);
  if (found != slots_.end())
    return found->second;
  const auto path = fileOf(slot);
  Slot loaded;
  std::string text;
  if (readFile(path, text, loaded.unreadable) && !loaded.unreadable) {
    // With exceptions off, malformed text gives a discarded value, which is not an object, so an
    // empty or cut-short file fails the test below.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object())
      loaded.unreadable = "not a JSON object";
    else
      for (const auto& [key, value] : json.items()) {
        // One such entry condemns the whole slot; if it were skipped, the next flush() would drop
        // it from the file.
        if (!value.is_string()) {
          loaded.unreadable = "entry \"" + key + "\" is not text";
          break;
        }
        loaded.entries[key] = value.get<std::string>();
      }
  }
  if (loaded.unreadable) {
    // Never overwrite what cannot be read: it may be the only copy of a player's progress.
    loaded.entries.clear();
    trace("Storage: slot \"" + slot + "\" cannot be read (" + *loaded.unreadable +
          "); its file stays as it is until a save keeps it apart");
  }
  return slots_.emplace(slot, std::move(loaded)).first->second;
}

// Throws while the slot is marked unreadable, even for a key set since then; a successful flush()
// clears the mark.
std::optional<std::string> FileStorage::get(const std::string& slot, const std::string& key) {
  const Slot& stored = slotOf(slot);
  if (stored.unreadable)
    throw std::runtime_error("Storage: slot \"" + slot + "\" cannot be read: " + *stored.unreadable);
  const auto e = stored.entries.find(key);
  if (e == stored.entries.end())
    return std::nullopt;
  return e->second;
}

// On an unreadable slot this starts from no entries, so the next flush() saves just what was set
// since.
void FileStorage::set(const std::string& slot, const std::string& key, std::string value) {
  slotOf(slot).entries[key] = std::move(value);
}

void FileStorage::remove(const std::string& slot, const std::string& key) {
  slotOf(slot).entries.erase(key);
}

void FileStorage::keepUnreadable(const std::string& slot, const std::filesystem::path& file) {
  const std::string prefix = file.filename().string() + ".unreadable-";
  const std::string stamp = utcStamp();
  auto kept = folder_ / (prefix + stamp);
  std::error_code taken;
  // Copies made within the same millisecond get "-2", "-3" and so on.
  for (int n = 2; std::filesystem::exists(kept, taken); ++n)
    kept = folder_ / (prefix + stamp + "-" + std::to_string(n));
  // A second name for the same file, so the rename that follows cannot touch its bytes; a copy where the
  // file system has no links.
  std::error_code linked;
  std::filesystem::create_hard_link(file, kept, linked);
  // The file has vanished since it was read, so there is nothing to keep and the save goes on.
  if (linked == std::errc::no_such_file_or_directory)
    return;
  if (linked) {
    std::error_code copied;
    std::filesystem::copy_file(file, kept, copied);
    if (copied)
      fail("keep the unreadable file apart as", kept, copied.value());
  }
  trace("Storage: the unreadable file of slot \"" + slot + "\" is kept as " + kept.filename().string());
}

void FileStorage::flush(const std::string& slot) {
  const auto path = fileOf(slot);
  std::string text;
  try {
    // dump() throws on text that is not valid UTF-8; encoding first means that no file has been
    // touched by then.
    text = nlohmann::json(slotOf(slot).entries).dump();
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error("Storage: cannot encode slot \"" + slot + "\": " + e.what());
  }
  auto temp = path;
  temp += ".tmp";
  // The temporary file lies in the same folder, so the rename stays within one file system and is
  // atomic. O_TRUNC clears what a crash may have left.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0)
    fail("create", temp, errno);
  try {
    writeAll(fd, text, temp);
    // Without this sync, a crash soon after the rename could leave the slot's name on an
    // incomplete file.
    if (::fsync(fd) != 0)
      fail("sync", temp, errno);
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  // Kept outside the try block, whose handler closes fd as well: a second close could hit a
  // descriptor already reused.
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    fail("close", temp, error);
  }
  Slot& stored = slotOf(slot);
  try {
    if (stored.unreadable)
      keepUnreadable(slot, path);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    fail("replace", path, error);
  }
  syncFolder(folder_);
  if (stored.unreadable) {
    stored.unreadable.reset();
    pruneUnreadable(folder_, path.filename().string() + ".unreadable-");
  }
}

} // namespace engine
