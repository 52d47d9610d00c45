#pragma once

#include "engine/core/Storage.h"

#include <filesystem>
#include <map>
#include <optional>

namespace engine {

// One file per slot in a folder ("<slot>.json", a JSON object of the slot's entries), replaced atomically on
// flush: a crash at any moment leaves the old or the new file, never a mix. Slot names are restricted to
// letters, digits, '_', '-' and '.' (not leading) so that no name can reach outside the folder. A slot file
// that cannot be read (not such an object, cut short, unreadable) stays as it is until a flush replaces it;
// that flush first keeps it as "<slot>.json.unreadable-<UTC time>", and the newest few such copies are kept.
class FileStorage : public Storage {
public:
  static constexpr int keptUnreadable = 5;

  // Creates the folder when absent.
  explicit FileStorage(std::filesystem::path folder);

  std::optional<std::string> get(const std::string& slot, const std::string& key) override;
  void set(const std::string& slot, const std::string& key, std::string value) override;
  void remove(const std::string& slot, const std::string& key) override;
  void flush(const std::string& slot) override;

  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path fileOf(const std::string& slot) const;

private:
  using Entries = std::map<std::string, std::string>;
  struct Slot {
    Entries entries;
    // Why the slot's file could not be read; cleared by the flush that keeps it apart.
    std::optional<std::string> unreadable;
  };
  Slot& slotOf(const std::string& slot);
  void keepUnreadable(const std::string& slot, const std::filesystem::path& file);

  std::filesystem::path folder_;
  std::map<std::string, Slot> slots_;
};

} // namespace engine
