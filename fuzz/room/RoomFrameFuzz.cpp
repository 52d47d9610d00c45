// The core's frame handler on arbitrary bytes. The input is split at newlines into frames sent by two signed-in
// users of one started match, so the bytes reach every operation with live state behind it; the clock moves
// between frames so that timers fire too. Room ids are random, so a '@' in a frame stands for the room an
// answer named last (the match's room, to begin with). The seeds are sessions of the game's client (RoomSeeds).
// Every frame is also read by the scan that comes before parsing, which must agree with the parser.
#include "server/core/FrameScan.h"
#include "server/core/RoomCore.h"
#include "server/proto/Auth.h"
#include "server/proto/Protocol.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace {

// Keeps the id of the last room an answer named.
struct Sink : room::Outlet {
  std::string room;
  void send(room::ConnId, const std::string& frame) override {
    const auto answer = nlohmann::json::parse(frame);
    if (auto it = answer.find("room"); it != answer.end() && it->is_string())
      room = *it;
  }
  void close(room::ConnId) override {}
};

std::string connectFrame(const room::Clock& clock, const std::string& user) {
  const auto ts = clock.unixSeconds();
  return R"({"op":"connect","recovery":10,"key":"k","user":")" + user + R"(","ts":)" + std::to_string(ts) +
         R"(,"proof":")" + room::connectProof("s", "k", user, ts) + "\"}";
}

// The scan takes what the parser takes and names what the parsed object holds; it may stop short only past its depth.
void checkScan(std::string_view frame) {
  const room::FrameScan scan(frame);
  if (scan.shape() == room::FrameScan::Shape::TooDeep)
    return;
  const auto parsed = nlohmann::json::parse(frame, nullptr, false);
  const bool readable = scan.shape() != room::FrameScan::Shape::Malformed;
  if (readable == parsed.is_discarded() || (scan.shape() == room::FrameScan::Shape::Object) != parsed.is_object())
    std::abort();
  if (!parsed.is_object())
    return;
  const auto op = parsed.find("op");
  const auto rid = parsed.find("rid");
  const bool hasOp = op != parsed.end() && op->is_string();
  const bool ridValid = rid == parsed.end() || rid->is_number_integer();
  if (scan.hasOp() != hasOp || scan.ridValid() != ridValid ||
      scan.rid() != (rid != parsed.end() && ridValid ? *rid : nlohmann::json()))
    std::abort();
  const std::string echoed =
      hasOp && room::utf16Length(op->get_ref<const std::string&>()) <= 32 ? op->get<std::string>() : "";
  if (scan.echoed() != echoed)
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  room::ManualClock clock;
  Sink sink;
  room::CoreOptions options;
  options.appKey = "k";
  options.secret = "s";
  options.seed = 1;
  room::RoomCore core(options, clock, sink);
  const room::ConnId a = core.open();
  const room::ConnId b = core.open();
  core.receive(a, connectFrame(clock, "alice"));
  core.receive(b, connectFrame(clock, "bob"));
  core.receive(a, R"({"op":"create_room","name":"r","owner":"o","maxUsers":2,"props":{"v":1},"turnTime":5})");
  const std::string roomField = R"("room":")" + sink.room + "\"";
  core.receive(a, R"({"op":"join_room",)" + roomField + "}");
  core.receive(a, R"({"op":"subscribe",)" + roomField + "}");
  core.receive(b, R"({"op":"join_props","props":{"v":1}})");
  core.receive(b, R"({"op":"subscribe",)" + roomField + "}");
  core.receive(a, R"({"op":"start_game"})");

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  int n = 0;
  while (start <= input.size()) {
    const std::size_t end = std::min(input.find('\n', start), input.size());
    std::string frame(input.substr(start, end - start));
    checkScan(frame);
    for (auto at = frame.find('@'); at != std::string::npos; at = frame.find('@', at + sink.room.size()))
      frame.replace(at, 1, sink.room);
    switch (n++ % 4) {
    case 0:
      core.receive(a, frame);
      break;
    case 1:
      core.receive(b, frame);
      break;
    case 2:
      clock.advance(frame.size() * 100);
      core.tick();
      break;
    default:
      core.receive(core.open(), frame);
      break;
    }
    start = end + 1;
  }
  return 0;
}
