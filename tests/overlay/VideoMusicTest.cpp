/*
 * Checks that the music goes quiet while a video ad plays and afterwards returns only if the
 * setting and the screen both want it. A test scripts the ad's answer first, then sends the
 * command through doAds, reads the state before any frame runs, and reads it again once the video
 * has ended.
 */
#include "OverlayTesting.h"
#include "engine/audio/RecordingBackend.h"
#include "online/MobileAdsAndInapps.h"
#include "sound/SoundManager.h"

namespace {

class VideoMusic : public OverlayTest {
protected:
  // Whether the menu track, which the title screen asks for, is heard now (a track stopped by the screen may
  // run on at volume 0).
  bool musicPlaying() const {
    const auto& calls = title->driver.sounds();
    engine::RecordingBackend& audio = title->driver.audio();
    // Goes from the newest call back and decides on the first Play whose sound begins with "menu",
    // so an older track cannot count. A Play that got no channel counts as silent.
    for (auto call = calls.rbegin(); call != calls.rend(); ++call)
      if (call->kind == engine::RecordingBackend::Kind::Play && call->sound.rfind("menu", 0) == 0)
        return call->channel && audio.isPlaying(*call->channel) && audio.volume(*call->channel) > 0;
    return false;
  }
};

TEST_F(VideoMusic, TheEnergyVideoMutesTheMusicWhileItPlaysPaidOrNot) {
  using Answer = MobileAdsAndInapps::EnergyVideo;
  struct Case {
    Answer answer;
    bool plays;
  };
  // Failed still counts as a video that played, so it mutes the music too; the first two answers
  // never start one.
  const Case cases[] = {
      {Answer::NotSupported, false}, {Answer::NoFill, false}, {Answer::Failed, true}, {Answer::Rewarded, true}};
  for (const Case& c : cases) {
    boot();
    enter("scenes::MapScene");
    frames(0.2);
    ASSERT_TRUE(musicPlaying()) << "the menu track fades in";
    scriptEnergyVideo(c.answer);
    game().doAds("energyAds");
    // No frame has run since doAds, so the music must be muted within the call itself.
    EXPECT_EQ(musicPlaying(), !c.plays) << static_cast<int>(c.answer);
    frames(0.1);
    EXPECT_TRUE(musicPlaying()) << "back once the video has ended, " << static_cast<int>(c.answer);
  }
}

TEST_F(VideoMusic, AfterAVideoTheMusicFollowsTheSettingAndTheScreensWish) {
  struct Case {
    const char* what;
    bool musicOn;
    bool trackWanted;
  };
  const Case cases[] = {
      {"energy", false, true},
      {"rewarded", false, true},
      {"rewarded", true, true},
      // A screen that stopped the music (a results screen) stays silent after the video.
      {"rewarded", true, false},
  };
  for (const Case& c : cases) {
    boot();
    game().gameVars.music = c.musicOn;
    // The setting takes effect only through updateSounds, so this must come before the video
    // starts.
    Game::soundManager->updateSounds();
    if (!c.trackWanted)
      Game::soundManager->stopBgSound();
    if (std::string(c.what) == "energy") {
      scriptEnergyVideo(MobileAdsAndInapps::EnergyVideo::Rewarded);
      game().doAds("energyAds");
    } else {
      scriptRewardedVideo(true);
      game().doAds("showPendingRewardedVideo");
    }
    EXPECT_FALSE(musicPlaying()) << c.what;
    frames(0.1);
    // Only the third row hears music again. Simply turning the volume back up after a video would
    // fail the other three.
    EXPECT_EQ(musicPlaying(), c.musicOn && c.trackWanted) << c.what << " " << c.musicOn << c.trackWanted;
  }
}

TEST_F(VideoMusic, NoRewardedVideoLeavesTheMusicPlaying) {
  // Gives the menu track time to fade in; at volume 0 it would count as silent.
  frames(0.2);
  scriptRewardedVideo(false);
  game().doAds("showPendingRewardedVideo");
  EXPECT_TRUE(musicPlaying());
  // With no video to show, the player gets the error dialog instead.
  EXPECT_EQ(ui()._yesFunction, "error");
}

} // namespace
