/*
 * Checks the built media files on disk: sound lengths and loop seams, particle configurations and
 * the textures they name, picture sizes, language flags and font signatures. readWav turns a sound
 * into its rate, channel count and 16-bit samples, first for each file in the audio folder and
 * then again for the looping tracks by name. The tests share only the asset folders and can run in
 * any order. Some compare exact counts, so adding or removing a sound, a particle configuration or
 * a particle texture means changing a number here too.
 */
#include "BuiltAssets.h"

#include <SDL_image.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <set>

namespace fs = std::filesystem;

namespace {

struct Wav {
  int rate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;
};

// Fields are taken at fixed offsets, so the file needs the plain 44-byte header with the data
// chunk straight after the format; a further chunk in between would shift the size and the
// samples.
Wav readWav(const fs::path& path) {
  std::vector<std::uint8_t> b = built::bytes(path);
  auto u32 = [&](size_t at) {
    // The top byte is cast before its shift because a byte promotes to int, where 0x80 or more
    // shifted by 24 would reach the sign bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
  };
  // The size is tested first, so the offsets read below, up to byte 43, exist.
  if (b.size() < 44 || built::text({b.begin(), b.begin() + 4}) != "RIFF" ||
      built::text({b.begin() + 8, b.begin() + 16}) != "WAVEfmt ") {
    throw std::runtime_error(path.string() + " is not a WAV file");
  }
  Wav wav;
  wav.channels = b[22];
  wav.rate = static_cast<int>(u32(24));
  std::uint32_t size = u32(40);
  // Stops at the declared size or at the end of the file, whichever comes first, and drops an odd
  // last byte. A size of 4 gives two samples, at 44 and 46.
  for (size_t i = 44; i + 1 < 44 + size && i + 1 < b.size(); i += 2) {
    // The low byte comes first, and the cast restores the sign: FF FF becomes -1.
    wav.samples.push_back(static_cast<std::int16_t>(b[i] | b[i + 1] << 8));
  }
  return wav;
}

const char* const kTracks[] = {"intro_snd", "prefight_snd", "menu_snd", "battle1_snd", "battle2_snd", "battle3_snd"};
const char* const kLoopingTracks[] = {"menu_snd", "battle1_snd", "battle2_snd", "battle3_snd"};

TEST(Sounds, SixtyFiveDistinctShortSoundsWhoseMusicLoopsWithoutAClick) {
  std::set<std::vector<std::uint8_t>> distinct;
  std::set<std::string> tracks(std::begin(kTracks), std::end(kTracks));
  int count = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(built::assets() / "audio")) {
    std::string name = entry.path().stem().string();
    Wav wav = readWav(entry.path());
    ++count;
    distinct.insert(built::bytes(entry.path()));
    EXPECT_EQ(wav.channels, 1) << name;
    // This is a duration only for mono, since interleaved channels would each add samples: 22050
    // samples at a rate of 44100 last 0.5 seconds.
    double seconds = static_cast<double>(wav.samples.size()) / wav.rate;
    if (tracks.count(name)) {
      EXPECT_TRUE(seconds >= 2 && seconds <= 12) << name << " lasts " << seconds;
    } else {
      EXPECT_TRUE(name.size() > 4 && name.compare(name.size() - 4, 4, "_sfx") == 0) << name;
      EXPECT_TRUE(seconds > 0.02 && seconds <= 1) << name << " lasts " << seconds;
    }
  }
  EXPECT_EQ(count, 65);
  EXPECT_EQ(distinct.size(), 65u);
  for (const char* track : kLoopingTracks) {
    Wav wav = readWav(built::assets() / "audio" / (std::string(track) + ".wav"));
    int largestStep = 0;
    for (size_t i = 1; i < wav.samples.size(); ++i) {
      largestStep = std::max(largestStep, std::abs(wav.samples[i] - wav.samples[i - 1]));
    }
    // Looping plays the first sample right after the last, so that jump may be no larger than the
    // largest one inside the track. With a largest step of 300, an end at 100 and a start at -200
    // still pass.
    int seam = std::abs(wav.samples.front() - wav.samples.back());
    EXPECT_LE(seam, largestStep) << track << " jumps at its loop point";
  }
}

TEST(Particles, EveryConfigurationParsesAndNamesAShippedTexture) {
  fs::path dir = built::assets() / "particals";
  int configurations = 0, textures = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() == ".png") {
      ++textures;
      continue;
    }
    // Whatever is not a PNG counts as a configuration, so a stray file in the folder fails to
    // parse or breaks the count.
    ++configurations;
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_file(entry.path().c_str())) << entry.path();
    pugi::xml_node root = xml.child("particleEmitterConfig");
    ASSERT_TRUE(root) << entry.path();
    std::string texture = root.child("texture").attribute("name").value();
    EXPECT_TRUE(fs::exists(dir / texture)) << entry.path() << " names " << texture;
    // pugixml gives null handles for missing nodes, so an absent maxParticles reads as 0 and fails
    // here.
    EXPECT_GT(root.child("maxParticles").attribute("value").as_int(), 0) << entry.path();
  }
  EXPECT_EQ(configurations, 52);
  EXPECT_EQ(textures, 26);
  EXPECT_TRUE(fs::exists(dir / "small_fire.xml"));
  EXPECT_TRUE(fs::exists(dir / "png_particle_blood_element_0right.png"));
}

TEST(Textures, CoverAndLoadingPictureSpanWideScreensAndEveryLanguageHasAFlag) {
  for (const char* picture : {"cover", "loading_background"}) {
    std::vector<std::uint8_t> jpeg = built::bytes(built::assets() / "textures" / (std::string(picture) + ".jpg"));
    // The 1 makes SDL_image close the stream itself; the stream only points into `jpeg`, which has
    // to stay alive during the call.
    SDL_Surface* image = IMG_LoadTyped_RW(SDL_RWFromConstMem(jpeg.data(), static_cast<int>(jpeg.size())), 1, "JPG");
    ASSERT_NE(image, nullptr) << picture << ": " << IMG_GetError();
    // Placed 400 units left of the design area, it must reach past a 16:9 screen's right edge.
    EXPECT_GE(image->w, 1600) << picture;
    EXPECT_EQ(image->h, 600) << picture;
    SDL_FreeSurface(image);
  }
  for (const char* lang : {"eng", "ukr", "rus", "fre", "spa", "ita", "por", "dut", "gre", "pol", "rom", "cha", "hin",
                           "ind", "tha", "vie", "tag"}) {
    EXPECT_TRUE(fs::exists(built::assets() / "textures" / ("lang_" + std::string(lang) + ".png"))) << lang;
  }
}

TEST(Fonts, EveryFamilyIsAFontFile) {
  for (const char* family :
       {"A_Machine", "Anton", "ArimoBold", "GarudaBold", "UKIJKuYB", "NotoSansDevanagari", "DroidSansFallback"}) {
    std::vector<std::uint8_t> font = built::bytes(built::assets() / "fonts" / (std::string(family) + ".ttf"));
    // Has to stop the test, because the signature checks below read four bytes.
    ASSERT_GE(font.size(), 4u) << family;
    bool trueType = font[0] == 0 && font[1] == 1 && font[2] == 0 && font[3] == 0;
    bool openType = built::text({font.begin(), font.begin() + 4}) == "OTTO";
    EXPECT_TRUE(trueType || openType) << family;
  }
}

} // namespace
