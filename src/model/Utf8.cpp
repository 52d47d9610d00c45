/*
 * Counts and cuts UTF-8 text by finding the bytes that begin a character, so cuts fall between
 * characters.
 */
#include "model/Utf8.h"

namespace utf8 {

namespace {
bool leadByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}
} // namespace

std::size_t characters(const std::string& text) {
  std::size_t count = 0;
  for (const char c : text)
    count += leadByte(c);
  return count;
}

std::string firstCharacters(const std::string& text, std::size_t count) {
  std::size_t end = 0;
  // Stops at the lead byte after the last wanted character; a shorter text comes back whole.
  for (std::size_t seen = 0; end < text.size(); ++end)
    if (leadByte(text[end]) && seen++ == count)
      break;
  return text.substr(0, end);
}

void dropLastCharacter(std::string& text) {
  while (!text.empty()) {
    const bool lead = leadByte(text.back());
    text.pop_back();
    if (lead)
      return;
  }
}

} // namespace utf8
