#pragma once

#include "engine/core/Storage.h"

#include <filesystem>
#include <map>

namespace engine {

// One file per slot in a folder ("<slot>.json", a JSON object of the slot's entries), replaced atomically on
// flush: a crash at any moment leaves the old or the new file, never a mix. Slot names are restricted to
// letters, digits, '_', '-' and '.' (not leading) so that no name can reach outside the folder.
class FileStorage : public Storage {
public:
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
  Entries& entries(const std::string& slot);

  std::filesystem::path folder_;
  std::map<std::string, Entries> slots_;
};

} // namespace engine
