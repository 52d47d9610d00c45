// Pictures decoded when a renderer first uploads them (what the asset store and the animation runtime load): they
// must draw, filter, blend and recover exactly as pictures decoded at once.
#include "Fixtures.h"
#include "engine/core/Trace.h"
#include "engine/display/Filter.h"
#include "engine/display/Image.h"
#include "engine/display/SdlOwned.h"
#include "engine/display/Stage.h"
#include "engine/display/Texture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareTarget.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using engine::Texture;

namespace {

constexpr std::uint32_t kBackground = 0x203040;

// A picture decoded on first use needs its encoded bytes long after the call that made it, so they
// are held by shared ownership.
std::shared_ptr<const fixtures::Bytes> held(fixtures::Bytes bytes) {
  return std::make_shared<const fixtures::Bytes>(std::move(bytes));
}

// The same bytes with a big-endian 32-bit value written at `at` (a PNG header's width or height).
fixtures::Bytes patched(fixtures::Bytes bytes, std::size_t at, std::uint32_t value) {
  // The highest byte goes first: 20000 is written as 00 00 4E 20. The PNG chunk's checksum is left
  // as it was.
  for (int i = 0; i < 4; ++i)
    bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
  return bytes;
}

// Renders once and reads the target row by row, so two equal vectors mean the same picture pixel
// for pixel.
std::vector<std::uint32_t> frame(engine::SoftwareTarget& target, engine::Stage& stage) {
  target.render(stage);
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < target.height(); ++y)
    for (int x = 0; x < target.width(); ++x)
      pixels.push_back(target.pixel(x, y));
  return pixels;
}

// The picture shown plainly, and beside it through a filter, which reads its pixels on the CPU.
std::shared_ptr<engine::Stage> showing(const std::shared_ptr<Texture>& texture, bool filtered) {
  auto stage = std::make_shared<engine::Stage>(120, 60, kBackground);
  stage->addChild(std::make_shared<engine::Image>(texture));
  if (filtered) {
    auto blurred = std::make_shared<engine::Image>(texture);
    blurred->setX(60);
    blurred->setFilters({engine::BlurFilter{2, 2}});
    stage->addChild(blurred);
  }
  return stage;
}

} // namespace

TEST(PictureOnFirstUse, TheHeaderGivesTheSizeOrTheReasonThePictureIsRefused) {
  const auto png = fixtures::solidPng(40, 30, 0xFF8000FF);
  const auto jpeg = fixtures::solidJpeg(24, 16, 0x336699FF);
  // An empty `error` marks a row that must be read successfully; the other rows give the exact
  // text of the exception.
  struct Case {
    const char* name;
    fixtures::Bytes bytes;
    int width, height;
    std::string error;
  };
  // A PNG's width lies at offset 16, after the 8-byte signature and the header chunk's length and
  // type, with the height behind it. Cutting at 20 bytes therefore keeps the width and loses the
  // height.
  const Case cases[] = {
      {"a PNG", png, 40, 30, ""},
      {"a JPEG", jpeg, 24, 16, ""},
      {"plain text", fixtures::bytesOf("not a picture"), 0, 0, "Not a PNG or JPEG picture"},
      {"a PNG cut inside its header", fixtures::Bytes(png.begin(), png.begin() + 20), 0, 0,
       "Not a PNG or JPEG picture"},
      {"a JPEG cut before its frame", fixtures::Bytes(jpeg.begin(), jpeg.begin() + 6), 0, 0,
       "Not a PNG or JPEG picture"},
      {"a PNG of no pixels", patched(png, 16, 0), 0, 0, "Image of no pixels"},
      {"a PNG wider than any device takes", patched(png, 16, 20000), 0, 0,
       "Image of 20000 x 30 pixels is larger than 16384 a side"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int width = 0, height = 0;
    try {
      Texture::readSize(c.bytes, width, height);
      // Reached when nothing was thrown, so a row that expects an error fails here.
      EXPECT_EQ(c.error, "");
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), c.error);
    }
    // A refused picture must leave both outputs at zero, even where one side was readable, such as
    // the height of 30 beside a width of 0.
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
}

TEST(PictureOnFirstUse, NothingIsDecodedUntilDrawnAndThenItDrawsAndBlendsAsAPictureDecodedAtOnce) {
  struct Case {
    const char* name;
    fixtures::Bytes bytes;
    bool opaque;
  };
  const Case cases[] = {
      {"a JPEG", fixtures::solidJpeg(40, 30, 0x336699FF), true},
      {"a PNG with an alpha channel, every pixel at full alpha", fixtures::solidPng(40, 30, 0xFF8000FF), true},
      {"a half transparent PNG", fixtures::solidPng(40, 30, 0x33669980), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto later = Texture::fromEncodedOnFirstUse(held(c.bytes));
    const auto now = Texture::fromEncoded(c.bytes);
    // Creating the texture leaves the pixels undecoded, yet its size is already known from the
    // header.
    EXPECT_TRUE(later->data()->rgba.empty());
    EXPECT_EQ(later->width(), 40);
    EXPECT_EQ(later->height(), 30);
    engine::SoftwareTarget first(120, 60), reference(120, 60);
    std::vector<int> modes, referenceModes;
    // The blend modes are recorded batch by batch, to show that late decoding picks the same modes
    // and not just the same final pixels.
    first.renderer().onBatch = [&](const engine::BatchRecord& b) { modes.push_back(b.blendMode); };
    reference.renderer().onBatch = [&](const engine::BatchRecord& b) { referenceModes.push_back(b.blendMode); };
    // The filtered copy makes the CPU read the pixels too, so both ways of using a late picture
    // are covered in one frame.
    EXPECT_EQ(frame(first, *showing(later, true)), frame(reference, *showing(now, true)));
    EXPECT_EQ(modes, referenceModes) << "opacity learnt at the first upload, in time for its own batch";
    ASSERT_FALSE(modes.empty());
    // The first batch must be drawn without blending exactly when the picture is opaque, including
    // a PNG whose alpha channel is full throughout.
    EXPECT_EQ(modes.front() == SDL_BLENDMODE_NONE, c.opaque);
    EXPECT_EQ(later->data()->opaque, c.opaque);
    EXPECT_EQ(later->data()->rgba, now->data()->rgba) << "kept by a renderer that lets go of nothing";
  }
}

TEST(PictureOnFirstUse, AWindowDecodesAtTheFirstUploadLetsGoOfThePixelsAndRecoversAfterALostDevice) {
  const auto bytes = fixtures::solidPng(40, 30, 0x33669980);
  const auto later = Texture::fromEncodedOnFirstUse(held(bytes));
  engine::SoftwareTarget reference(120, 60);
  // The expected frame comes from a picture decoded at once and drawn on a separate target, so it
  // shares no texture state with the window.
  const auto expected = frame(reference, *showing(Texture::fromEncoded(bytes), false));
  const auto stage = showing(later, false);
  engine::SoftwareTarget window(120, 60);
  // Set before the first frame, because the pixels are let go of once that frame has uploaded
  // them.
  window.renderer().releasePixels = true;
  EXPECT_EQ(frame(window, *stage), expected);
  EXPECT_TRUE(later->data()->rgba.empty()) << "let go of once uploaded";
  // The reset drops the uploaded textures, and the decoded pixels are gone already, so the next
  // frame can succeed only by decoding the kept bytes again.
  window.renderer().deviceReset();
  EXPECT_EQ(window.renderer().uploadedTextures(), 0u);
  EXPECT_EQ(frame(window, *stage), expected);
  EXPECT_TRUE(later->data()->rgba.empty());
}

TEST(PictureOnFirstUse, APictureWhoseBytesDoNotDecodeIsTracedOnceAndDrawsNothing) {
  // A width in the header that its checksum does not cover: the header reads, the decoder refuses.
  const auto broken = Texture::fromEncodedOnFirstUse(held(patched(fixtures::solidPng(8, 8, 0xFF8000FF), 16, 9)));
  // The size comes from the patched header, 9 instead of 8, before any decoder has looked at the
  // data.
  EXPECT_EQ(broken->width(), 9);
  engine::SoftwareTarget bare(120, 60), target(120, 60);
  // A stage with no children gives the frame to expect when the broken picture contributes
  // nothing.
  const auto nothing = frame(bare, *std::make_shared<engine::Stage>(120, 60, kBackground));
  // The capture starts before the first draw, since that is when decoding is tried and fails.
  engine::TraceCapture trace;
  const auto stage = showing(broken, false);
  EXPECT_EQ(frame(target, *stage), nothing);
  // The second frame shows that the failure is remembered: it must add no further trace line.
  EXPECT_EQ(frame(target, *stage), nothing);
  EXPECT_EQ(std::count_if(trace.lines().begin(), trace.lines().end(),
                          [](const std::string& line) { return line.starts_with("Texture decode failed: "); }),
            1)
      << "no frame tries again";
  EXPECT_TRUE(broken->disposed());
}

TEST(PictureOnFirstUse, APngDecodesToTheSamePixelsAsThePlatformDecoderGives) {
  struct Case {
    const char* name;
    Uint32 format;
  };
  const Case cases[] = {{"RGBA, every alpha", SDL_PIXELFORMAT_RGBA32}, {"RGB", SDL_PIXELFORMAT_RGB24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With a width of 37 an RGB row takes 111 bytes, not a multiple of four, so a mistake over row
    // padding would show as shifted pixels.
    const engine::SdlOwned<SDL_Surface> source{SDL_CreateRGBSurfaceWithFormat(0, 37, 23, 32, SDL_PIXELFORMAT_RGBA32)};
    auto* pixels = static_cast<std::uint8_t*>(source->pixels);
    // The pattern wraps at 256 and differs between neighbours: the first pixel is 0, 7, 14, 21 and
    // the second 29, 36, 43, 50. Alpha advances by 29 a pixel, an odd step, so it takes all 256
    // values within the 851 pixels.
    for (int i = 0; i < 37 * 23 * 4; ++i)
      pixels[i] = static_cast<std::uint8_t>(i * 7 + i / 4);
    const engine::SdlOwned<SDL_Surface> saved{SDL_ConvertSurfaceFormat(source.get(), c.format, 0)};
    // The raw picture is 37 * 23 * 4 = 3404 bytes, so 64 KiB leaves ample room for the encoded
    // one.
    std::vector<std::uint8_t> png(64 * 1024);
    SDL_RWops* out = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
    // The last argument keeps the stream open, because its position is needed next to learn how
    // many bytes were written.
    ASSERT_EQ(IMG_SavePNG_RW(saved.get(), out, 0), 0);
    png.resize(static_cast<std::size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    const engine::SdlOwned<SDL_Surface> loaded{
        IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1)};
    // Converting to RGBA32 gives the bytes the order that decode is compared in, whatever format
    // the image library chose for the surface.
    const engine::SdlOwned<SDL_Surface> expected{SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0)};
    int width = 0, height = 0;
    const auto decoded = Texture::decode(png, width, height);
    ASSERT_EQ(width, 37);
    ASSERT_EQ(height, 23);
    // Rows must follow one another without padding, or the flat comparison below would read the
    // wrong bytes.
    ASSERT_EQ(expected->pitch, 37 * 4);
    const auto* want = static_cast<const std::uint8_t*>(expected->pixels);
    EXPECT_EQ(decoded, std::vector<std::uint8_t>(want, want + 37 * 23 * 4));
  }
}
