#pragma once

#include <cstdint>
#include <string>

namespace room {

// The build's room service settings (CMake cache KORVAXA_ROOM_*): where the game connects, and the application
// key pair the client proves and the local roomd expects by default.
std::string buildHost();
std::uint16_t buildPort();
std::string buildAppKey();
std::string buildSecret();

} // namespace room
