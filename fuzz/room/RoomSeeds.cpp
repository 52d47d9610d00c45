// Writes the seed corpus of room_fuzz into the folder named by its argument: sessions of the game's own client,
// recorded on an in-process service of the target's settings. The target opens the match itself (alice creates,
// enters and subscribes to a room; bob finds it by its properties and subscribes; alice starts the game), so each
// recording opens it the same way and keeps what the two clients send from then on, in the target's input form:
// one frame a line, taken in turn as alice's, bob's, a tick (the clock moves 100 ms a byte) and a new connection's,
// an empty line where a turn has nothing to give; the id of a room is written '@'.
#include "server/client/RoomClient.h"
#include "server/local/LocalRoomService.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

enum Slot { kAlice, kBob, kTick, kNewConnection, kSlots };

struct Recording {
  bool on = false;
  std::vector<std::pair<Slot, std::string>> lines;
};

// A transport that notes every frame its client sends while the recording is on.
class Recorded : public room::ClientTransport {
public:
  Recorded(std::unique_ptr<room::ClientTransport> inner, Recording& recording, Slot slot)
      : inner_(std::move(inner)), recording_(recording), slot_(slot) {}
  void open() override { inner_->open(); }
  void send(std::string frame) override {
    if (recording_.on)
      recording_.lines.emplace_back(slot_, frame);
    inner_->send(std::move(frame));
  }
  void close() override { inner_->close(); }
  void poll(std::vector<room::TransportEvent>& events) override { inner_->poll(events); }
  bool finished() const override { return inner_->finished(); }

private:
  std::unique_ptr<room::ClientTransport> inner_;
  Recording& recording_;
  Slot slot_;
};

struct Rooms : room::ZoneEvents, room::NotifyEvents {
  std::string created;
  std::string nextTurn;
  void onCreateRoomDone(int, const std::string& id) override { created = id; }
  void onGameStarted(const std::string&, const std::string&, const std::string& next) override { nextTurn = next; }
  void onMoveCompleted(const room::MoveEvent& move) override { nextTurn = move.nextTurn; }
};

// Two clients of the game on one service, the match the target opens already under way.
class Session {
public:
  Session() {
    room::CoreOptions options;
    options.appKey = "k";
    options.secret = "s";
    options.seed = 1;
    service_ = room::LocalRoomService::create(options);
    alice = client(kAlice);
    bob = client(kBob);
    alice->connect("alice");
    bob->connect("bob");
    poll();
    const nlohmann::json props = {{"v", 1}};
    alice->createTurnRoom("r", "o", 2, props, 5);
    poll();
    room = events_->created;
    alice->joinRoom(room);
    alice->subscribeRoom(room);
    poll();
    bob->joinRoomWithProperties(props);
    bob->subscribeRoom(room);
    poll();
    alice->startGame();
    poll();
    recording_.on = true;
  }

  void poll() {
    alice->poll();
    bob->poll();
  }
  room::RoomClient& holder() { return events_->nextTurn == "alice" ? *alice : *bob; }
  room::RoomClient& other() { return events_->nextTurn == "alice" ? *bob : *alice; }
  const std::string& created() const { return events_->created; }
  void tick(std::int64_t ms) {
    recording_.lines.emplace_back(kTick, std::string(static_cast<std::size_t>(ms / 100), 't'));
    service_->advance(ms);
    poll();
  }
  // A frame of its own on a fresh connection.
  void stranger(std::string frame) { recording_.lines.emplace_back(kNewConnection, std::move(frame)); }

  // The lines in the target's turns, room ids written '@'.
  std::string text() const {
    std::vector<std::string> lines;
    for (const auto& [who, frame] : recording_.lines) {
      while (lines.size() % kSlots != static_cast<std::size_t>(who))
        lines.emplace_back();
      std::string line = frame;
      const std::string* ids[] = {&room, &events_->created};
      for (const std::string* id : ids)
        for (auto at = line.find(*id); !id->empty() && at != std::string::npos; at = line.find(*id, at + 1))
          line.replace(at, id->size(), "@");
      lines.push_back(line);
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i)
      out += (i ? "\n" : "") + lines[i];
    return out;
  }

  std::unique_ptr<room::RoomClient> alice;
  std::unique_ptr<room::RoomClient> bob;
  std::string room;

private:
  std::unique_ptr<room::RoomClient> client(Slot slot) {
    auto connector = [service = service_, this, slot] {
      return std::make_unique<Recorded>(service->connector()(), recording_, slot);
    };
    auto c = std::make_unique<room::RoomClient>(room::Credentials{"k", "s"}, connector);
    c->setRecoveryAllowance(10);
    c->setZoneListener(events_);
    c->setNotifyListener(events_);
    return c;
  }

  std::shared_ptr<room::LocalRoomService> service_;
  std::shared_ptr<Rooms> events_ = std::make_shared<Rooms>();
  Recording recording_;
};

// The peers' messages as the game sends them: profiles, the loaded signal, life counts, then turns.
void match(Session& s) {
  s.alice->sendChat(R"({"type":"profile","name":"Korva","animal":"cat","level":7,"genes":[1,4,9],"skills":[2,5]})");
  s.bob->sendChat(R"({"type":"profile","name":"Vaxa","animal":"rat","level":6,"genes":[],"skills":[1]})");
  s.alice->sendChat(R"({"type":"loaded"})");
  s.bob->sendChat(R"({"type":"loaded"})");
  s.poll();
  for (int turn = 0; turn < 6; ++turn) {
    s.holder().sendMove(R"({"id":)" + std::to_string(turn % 3) + R"(,"randoms":{"crit":[0.1,0.5],"other":[0.25]}})");
    s.poll();
    s.other().sendChat(R"({"type":"life","mine":)" + std::to_string(40 - turn) + R"(,"yours":)" +
                       std::to_string(38 - 2 * turn) + "}");
    s.poll();
  }
  s.holder().setNextTurn("manualNextTurn");
  s.alice->stopGame();
  s.poll();
  // The game's way out: disconnect first, then what it asks of the room is refused on the client.
  s.alice->disconnect();
  s.alice->stopGame();
  s.alice->unsubscribeRoom(s.room);
  s.alice->leaveRoom(s.room);
  s.alice->deleteRoom(s.room);
  s.poll();
  s.bob->leaveRoom(s.room);
  s.bob->disconnect();
  s.poll();
}

// Turns nobody plays pass with empty moves; a played one passes the turn back.
void timeouts(Session& s) {
  s.tick(6000);
  s.tick(6000);
  s.holder().sendMove(R"({"id":1})");
  s.poll();
  s.other().sendMove(R"({"id":2})");
  s.poll();
  s.tick(2500);
  s.holder().sendChat("still there?");
  s.poll();
  s.stranger(R"({"op":"join_room","room":"@"})");
  s.tick(6000);
}

// Both leave, and a private room is made, looked up and found by its name.
void rematch(Session& s) {
  s.alice->leaveRoom(s.room);
  s.poll();
  s.bob->unsubscribeRoom(s.room);
  s.bob->leaveRoom(s.room);
  s.poll();
  const nlohmann::json props = {{"id", "friends"}, {"version", "201"}};
  s.bob->joinRoomWithProperties(props);
  s.poll();
  s.bob->createTurnRoom("room", "admin", 2, props, 40);
  s.poll();
  s.bob->joinRoom(s.created());
  s.bob->subscribeRoom(s.created());
  s.poll();
  s.alice->findRoomWithProperties(props);
  s.poll();
  s.alice->joinRoomWithProperties(props);
  s.alice->subscribeRoom(s.created());
  s.poll();
  s.bob->startGame();
  s.poll();
  s.holder().sendMove(R"({"id":0})");
  s.poll();
  s.alice->sendChat(R"({"type":"loaded"})");
  s.poll();
}

void write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out)
    throw std::runtime_error("cannot write " + path.string());
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: room_fuzz_seeds <folder>\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  const std::pair<const char*, void (*)(Session&)> sessions[] = {
      {"match", match},
      {"timeouts", timeouts},
      {"rematch", rematch},
  };
  for (const auto& [name, play] : sessions) {
    Session session;
    play(session);
    write(folder / (std::string(name) + ".txt"), session.text());
  }
  return 0;
}
