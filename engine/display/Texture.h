#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

struct Rectangle {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// Decoded pixels of a root texture (RGBA, 8 bits a channel, premultiplied alpha is not used), shared by all
// its sub-textures and always held by a shared_ptr. Renderers upload it lazily and key their copy by `id`; once
// released it draws nothing.
struct TextureData : std::enable_shared_from_this<TextureData> {
  // What a draw reads first, together. Mutable: a picture whose bytes turn out not to decode is released.
  int width = 0;
  int height = 0;
  mutable bool released = false;
  // No pixel has alpha below 255: drawn at full alpha it needs no blending. Known once the pixels were decoded
  // (a picture decoded on its first upload learns it there).
  mutable bool opaque = false;
  std::uint64_t id = 0;
  // Mutable: a renderer that keeps its own copy lets go of them where `reload` can bring them back.
  mutable std::vector<std::uint8_t> rgba;
  // Decodes the pixels again from the encoded bytes still held (a file's, an archive's); unset when the pixels were
  // made in memory and must stay.
  std::function<std::vector<std::uint8_t>()> reload;

  // The pixels `reload` decodes, with `opaque` learnt from them; none when they cannot be decoded or do not match
  // the size, and the picture is then traced and released.
  std::vector<std::uint8_t> decodePixels() const;

  ~TextureData();
  // How many roots have been released or destroyed so far: while it stands still, every upload a renderer
  // keeps is still wanted.
  static std::uint64_t endings();
};

// A picture to draw: a root texture, or a region of one (an atlas sub-texture), in points of `scale` pixels.
class Texture {
public:
  static std::shared_ptr<Texture> fromPixels(int width, int height, std::vector<std::uint8_t> rgba, double scale = 1);
  // Decodes PNG or JPEG bytes; throws std::runtime_error with the decoder's reason on bad data. The bytes are held
  // for `reload`.
  static std::shared_ptr<Texture> fromEncoded(std::vector<std::uint8_t> bytes, double scale = 1);
  // PNG or JPEG bytes decoded only when a renderer first uploads them, so that a picture nobody draws costs its
  // bytes alone; the size is read from the header now. Throws std::runtime_error when the header is neither's.
  static std::shared_ptr<Texture> fromEncodedOnFirstUse(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                        double scale = 1);
  // The pixels of PNG or JPEG bytes, as decoded, and their size.
  static std::vector<std::uint8_t> decode(std::span<const std::uint8_t> bytes, int& width, int& height);
  // The size a PNG or JPEG header gives; throws std::runtime_error for other bytes and for a picture larger than
  // any graphics device takes, before a decoder tries to allocate it.
  static void readSize(std::span<const std::uint8_t> bytes, int& width, int& height);
  // `region` is in the parent's points; `frame` places a trimmed region inside its untrimmed size.
  static std::shared_ptr<Texture> fromTexture(const std::shared_ptr<Texture>& parent, Rectangle region,
                                              std::optional<Rectangle> frame = std::nullopt);

  // Size in points (the frame's size when framed).
  double width() const;
  double height() const;
  double scale() const { return scale_; }
  // The region in root-texture pixels.
  const Rectangle& region() const { return region_; }
  const std::optional<Rectangle>& frame() const { return frame_; }
  const std::shared_ptr<TextureData>& data() const { return data_; }

  // Frees the pixels of the root (and so of every sub-texture of it).
  void dispose();
  bool disposed() const { return !data_ || data_->released; }

private:
  static std::shared_ptr<Texture> root(std::shared_ptr<TextureData> data, double scale);

  std::shared_ptr<TextureData> data_;
  Rectangle region_;
  std::optional<Rectangle> frame_;
  double scale_ = 1;
};

} // namespace engine
