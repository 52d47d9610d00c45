// Writes the seed corpus of fuzz_save into the folder named by the first argument: the record a first start
// writes and the save fixtures of the tests (the folder named by the second argument), each in the target's
// input form: a flag byte (1: the entries follow as JSON and are stored as their Base64; 0: as stored), the main
// entry, then a NUL byte and the stamp entry when there is one.
//
// libFuzzer's inputs stay near the size of the seeds they grow from, and the load reads every row of a list
// alike, so the seeds keep the fixtures' size of a few kilobytes: the first start's lists of genes, continents,
// cups and fights are cut to their first two rows (its whole record is 46 KB), and the scripted run's fixture,
// another whole first-start record, is left out.
#include "engine/core/Trace.h"
#include "tests/save/SaveTesting.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

void write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out)
    throw std::runtime_error("cannot write " + path.string());
}

std::string seed(const nlohmann::json& entries) {
  bool json = true;
  for (const auto& [entry, content] : entries.items())
    json = json && !content.is_string();
  const auto text = [&](const char* entry) {
    const nlohmann::json& content = entries[entry];
    if (json)
      return content.dump();
    return content.is_string() ? content.get<std::string>() : Base64::encode(content.dump());
  };
  std::string bytes(1, json ? '\1' : '\0');
  bytes += text(SaveRecord::mainEntry);
  if (entries.contains(SaveRecord::stampEntry))
    bytes += '\0' + text(SaveRecord::stampEntry);
  return bytes;
}

// Every list of a creature's progress cut to its first two rows; the look keeps its ten parts, as the load
// takes only a whole look.
void cutLists(nlohmann::json& record) {
  const auto cut = [](nlohmann::json& list) {
    if (list.size() > 2)
      list.erase(list.begin() + 2, list.end());
  };
  for (nlohmann::json& creature : record["availableCreatures"]) {
    cut(creature["skills"]);
    cut(creature["worldCup"]);
    for (nlohmann::json& continent : creature["worldCup"]) {
      cut(continent["levels"]);
      for (nlohmann::json& cup : continent["levels"])
        cut(cup["enemies"]);
    }
  }
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fuzz_save_seeds <folder> <save fixtures>\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);

  engine::TraceCapture quiet;
  engine::MemoryStorage storage;
  SavedParts parts;
  SaveState state = parts.state();
  SaveRecord record;
  record.load(storage, state);
  record.writeFull(state, 1798761600000.0);
  nlohmann::json firstStart = decodedEntry(storage, SaveRecord::mainEntry);
  cutLists(firstStart);
  write(folder / "first-start", seed({{SaveRecord::mainEntry, firstStart},
                                      {SaveRecord::stampEntry, decodedEntry(storage, SaveRecord::stampEntry)}}));

  for (const auto& file : std::filesystem::directory_iterator(argv[2])) {
    if (file.path().stem() == "scripted-run")
      continue;
    std::ifstream in(file.path());
    write(folder / file.path().stem(), seed(nlohmann::json::parse(in)));
  }
  return 0;
}
