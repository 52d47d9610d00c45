/*
 * Reads a regular file into memory and treats a size that changes meanwhile as a failure.
 */
#include "engine/core/Files.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>

namespace engine {

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  // The size is a byte count to rely on only for a regular file, so directories and pipes are
  // refused; the null test comes first because fileno needs an open file.
  struct stat info {};
  if (!file || fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode))
    throw std::runtime_error("cannot open the file");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  // Unbuffered: the bytes go straight from the file into the vector.
  std::setvbuf(file.get(), nullptr, _IONBF, 0);
  // The extra fgetc must hit the end: a byte left over means the file outgrew the size taken
  // above.
  if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() || std::fgetc(file.get()) != EOF)
    throw std::runtime_error("cannot read the file");
  return bytes;
}

} // namespace engine
