#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// The whole file, in one read of its size. Throws std::runtime_error ("cannot open the file", "cannot read the
// file") when it cannot be opened or read whole.
std::vector<std::uint8_t> readFile(const std::filesystem::path& path);

} // namespace engine
