#pragma once

#include <string>
#include <string_view>

// The save record's Base64 (standard alphabet, "=" padding, no line breaks). Bytes travel in std::string.
class Base64 {
public:
  static std::string encode(std::string_view bytes);
  // Stops at the first "=" or at the first character outside the alphabet and answers what was decoded up to
  // there; it never fails. A trailing lone character carries too few bits for a byte and is dropped.
  static std::string decode(std::string_view text);
};
