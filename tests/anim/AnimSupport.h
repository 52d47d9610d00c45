#pragma once

#include "engine/core/MainLoop.h"
#include "zembra/display/Library.h"
#include "zembra/display/LibraryImpl.h"
#include "zembra/executor/Future.h"
#include "zembra/mold/Json.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace animtest {

using zembra::Json;
using Bytes = std::vector<std::uint8_t>;
using Entries = std::vector<std::pair<std::string, Bytes>>;

Bytes text(const std::string& s);
// A transparent PNG of that size.
Bytes png(int width, int height);
// A zip of the entries in this order.
Bytes zip(const Entries& entries);
// A complete manifest: frame rate 30, an md5, the given movies and texture groups.
Json manifest(Json movies = Json::array(), Json groups = Json::array());
// "library.json", "version" and "md5" followed by `extra`.
Bytes archive(const Json& manifest, const Entries& extra = {}, const std::string& version = "2");
// A keyframe object; `more` adds keys.
Json keyframe(int index, int duration, Json more = Json::object());
Json layer(const std::string& name, Json keyframes);
Json movie(const std::string& id, Json layers);
// A texture group of one atlas `file` holding `symbols` as 10 x 10 regions along its top row.
Json group(int scaleFactor, const std::string& file, const std::vector<std::string>& symbols);

// One layer "a" of `n` one-frame keyframes showing the image "img", labelled "f0".."f<n-1>".
Json labelledMovie(const std::string& id, int n);
// A library without archive: the image "img" (10 x 10) and the given movies at 30 frames per second.
std::shared_ptr<zembra::LibraryImpl> libraryOf(const Json& movies);

// A main loop made current for one test.
class LoopFixture {
public:
  LoopFixture();
  ~LoopFixture();
  // Turns the loop (1 ms a turn) until the future completes; false when it never does.
  bool settle(const zembra::Future& future, int maxTurns = 1000);
  engine::MainLoop loop;
};

// Loads through LibraryLoader and settles; the library, or the failure's message in `error`.
std::shared_ptr<zembra::Library> load(LoopFixture& fixture, Bytes bytes, double scaleFactor, std::string* error);
std::string messageOf(const std::exception_ptr& error);
// The message of what `fn` throws; empty when it throws nothing.
std::string errorOf(const std::function<void()>& fn);

} // namespace animtest
