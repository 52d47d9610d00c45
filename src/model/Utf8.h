#pragma once

#include <cstddef>
#include <string>

// Lengths and cuts of texts count characters (UTF-8 code points), not bytes: what the player types, and the
// names that travel to a PvP peer.
namespace utf8 {

std::size_t characters(const std::string& text);
std::string firstCharacters(const std::string& text, std::size_t count);
void dropLastCharacter(std::string& text);

} // namespace utf8
