/*
 * Counts UTF-16 units by walking the text one UTF-8 sequence at a time.
 */
#include "server/proto/Protocol.h"

namespace room {

std::size_t utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xe  ? 3
                               : (lead >> 3) == 0x1e ? 4
                                                     : 1;
    std::size_t next = i + 1;
    // A sequence cut off by the end of the text is invalid too.
    bool valid = length > 1 && i + length <= utf8.size();
    for (std::size_t k = 1; valid && k < length; ++k)
      valid = (static_cast<unsigned char>(utf8[i + k]) & 0xc0) == 0x80;
    if (valid)
      next = i + length;
    // Four bytes make a surrogate pair: a letter and a four-byte emoji count 1 + 2 = 3.
    units += valid && length == 4 ? 2 : 1;
    i = next;
  }
  return units;
}

} // namespace room
