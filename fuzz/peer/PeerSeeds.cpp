// Writes the seed corpus of fuzz_peer into the folder named by the first argument: a profile, the two life
// messages, "loaded", the three flags and one move of every action of the table as a peer of ours writes them.
#include "model/creatures/ActionTable.h"
#include "online/PvpChatMessage.h"
#include "online/PvpTurn.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

void write(const std::filesystem::path& folder, const std::string& name, const nlohmann::json& message) {
  std::ofstream out(folder / name, std::ios::binary);
  out << peerText(message);
  if (!out)
    throw std::runtime_error("cannot write " + name);
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_peer_seeds FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  PvpProfile profile{"enemycat", "Brave Doggo", 7, startingLook(), {0.05, 45, 0.9, 20, 0.1, 800}, 4, "android"};
  write(folder, "profile", profile.message());
  write(folder, "sync", PvpChatMessage::sync(734));
  write(folder, "sync2", PvpChatMessage::sync2(512));
  write(folder, "loaded", PvpChatMessage::loaded());
  write(folder, "win", PvpTurn::win().message());
  write(folder, "stun", PvpTurn::stun().message());
  write(folder, "timeUp", PvpTurn::timeUp().message());
  for (const ActionTableRow& row : actionTable()) {
    std::vector<double> powers(row.firstPower + row.ranges.size());
    for (std::size_t k = 0; k < row.ranges.size(); ++k)
      powers[row.firstPower + k] = row.ranges[k].low;
    ActionType action = row.drawn(powers);
    const std::vector<double> draws{0.5, 0.25, 0.75, 0.125, 0.625, 0.875};
    action.randoms = ActionRandoms{draws, draws, draws};
    write(folder, "move-" + row.record.id, PvpTurn::played(action).message());
  }
  return 0;
}
