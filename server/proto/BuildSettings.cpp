/*
 * Turns the build's KORVAXA_ROOM_* macros into functions, so callers need not see the macros.
 */
#include "server/proto/BuildSettings.h"

namespace room {

std::string buildHost() {
  return KORVAXA_ROOM_HOST;
}
std::uint16_t buildPort() {
  return KORVAXA_ROOM_PORT;
}
std::string buildAppKey() {
  return KORVAXA_ROOM_APP_KEY;
}
std::string buildSecret() {
  return KORVAXA_ROOM_SECRET;
}

} // namespace room
