// The save record's load alone on arbitrary slot entries, over the parts of the game a record reaches. The only
// failure allowed is the load's own std::runtime_error; anything else (another exception, a crash, a sanitizer
// report) is a fault.
#include "engine/core/Trace.h"
#include "tests/save/SaveTesting.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  // The first byte picks whether the rest is stored as it is or as the Base64 of it, so that the fuzzer also
  // reaches the JSON behind the encoding. A NUL byte splits the record from the stamp.
  const bool encode = data[0] & 1;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t split = rest.find('\0');
  const auto entry = [&](const std::string& text) { return encode ? Base64::encode(text) : text; };
  engine::MemoryStorage storage;
  storage.set(SaveRecord::slot, SaveRecord::mainEntry, entry(rest.substr(0, split)));
  if (split != std::string::npos)
    storage.set(SaveRecord::slot, SaveRecord::stampEntry, entry(rest.substr(split + 1)));

  engine::TraceCapture quiet;
  SavedParts parts;
  SaveState state = parts.state();
  SaveRecord record;
  try {
    record.load(storage, state);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
