#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace room {

// Result codes of answers. 0 to 9 are the connection results the game knows; 10 and 11 are the service's own.
enum Code : int {
  kSuccess = 0,
  kAuthError = 1,
  kNotFound = 2,
  kMoved = 3,
  kBadRequest = 4,
  kConnectionError = 5,
  kUnknownError = 6,
  kSizeError = 7,
  kRestored = 8,
  kRecoverable = 9,
  kNotAllowed = 10,
  kLimit = 11,
};

// Lengths of chats and moves are counted in UTF-16 units, as the game counts its texts.
constexpr std::size_t kChatLimit = 512;
constexpr std::size_t kMoveLimit = 1024;
constexpr std::size_t kFrameCap = 8192;
constexpr std::size_t kUserNameMax = 16;

// UTF-16 units of a UTF-8 text; a byte that starts no valid sequence counts as one unit.
std::size_t utf16Length(std::string_view utf8);

} // namespace room
