#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound asset: the bytes of a WAV, Ogg Vorbis or MP3 file, checked for a known container on creation and
// decoded or streamed by the backend that plays it (a mixer converts to its own output format, which it only
// knows once its device is open).
class Sound {
public:
  enum class Format { Wav, Ogg, Mp3 };

  // Throws std::runtime_error when the bytes are none of the three formats.
  static std::shared_ptr<Sound> fromEncoded(std::vector<std::uint8_t> bytes, std::string name = {});

  const std::string& name() const { return name_; }
  Format format() const { return format_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  // Never reused while the process runs, so backends can key their decoded copies by it.
  std::uint64_t id() const { return id_; }

private:
  std::string name_;
  Format format_ = Format::Wav;
  std::vector<std::uint8_t> bytes_;
  std::uint64_t id_ = 0;
};

} // namespace engine
