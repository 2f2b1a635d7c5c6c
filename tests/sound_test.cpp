// The sound player over SDL's audio, and the silent game when there is none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/FrontEnd.h"
#include "platform/Log.h"
#include "platform/Sound.h"
#include "platform/backend/SdlSound.h"

using namespace tess;

namespace {

// Runs the effect player on SDL's dummy driver and judges it by the log, the count of loaded
// effects and a recording callback. SetUp gives each test no installed player, an empty log and a
// known asset folder; TearDown puts the driver variable and the folder back. The mute switch and
// the feel callback are outside that, so a test that changes them must reset them itself. The
// driver variable has to be set before the device is opened.
struct SoundTest : ::testing::Test {
    std::string savedDriver, savedAssets;
    bool hadDriver = false;
    void SetUp() override {
        // The value is copied because a later setenv may invalidate the pointer; the flag keeps
        // unset apart from set but empty.
        if (const char* d = std::getenv("SDL_AUDIODRIVER")) savedDriver = d, hadDriver = true;
        savedAssets = Assets::Dir();
        Assets::SetDir(TESSERA_SOURCE_ASSETS);
        Sound::Install(nullptr);
        Log::Clear();
    }
    void TearDown() override {
        Sound::Install(nullptr);
        if (hadDriver)
            setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
        Assets::SetDir(savedAssets);
    }
};

TEST_F(SoundTest, WithoutAudioTheGameRunsSilentWithOneLogLine) {
    struct Case {
        const char* what;
        bool headless;
        const char* driver;
        const char* line;
    } cases[] = {
        {"headless", true, "dummy", "Sound: silent (headless)"},
        {"no device", false, "no-such-audio", "Sound: no audio device ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::Clear();
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        // The headless case names a driver that could open, so its silence must come from the
        // flag; the other case fails on its driver name.
        InstallSound(c.headless);
        EXPECT_FALSE(Sound::Installed());
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_EQ(Log::Lines()[0].rfind(c.line, 0), 0u) << Log::Lines()[0];
        Sound::Play("snap"); // silent, and nothing breaks
    }
}

TEST_F(SoundTest, ADeviceLoadsEveryEffectAndPlaysByName) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<SdlSound> player = SdlSound::Open(error);
    if (!player) GTEST_SKIP() << "no dummy audio driver: " << error;
    EXPECT_EQ(player->Loaded(), 3u) << "snap, join and win";
    EXPECT_TRUE(Log::Lines().empty());
    for (int i = 0; i < 20; ++i) // more than can overlap: the extra ones are dropped
        player->Play(i % 2 ? "snap" : "win");
    player->Play("no such sound");
    Sound::Install(std::move(player));
    Sound::Play("join");
    Sound::SetMuted(true);
    Sound::Play("join");
    EXPECT_TRUE(Sound::Muted());
    Sound::SetMuted(false);
}

TEST_F(SoundTest, AMissingEffectFileIsLoggedOnceAndTheOthersStillPlay) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Set before Open, which loads the effects; with no file found it still gives a player,
    // holding none.
    Assets::SetDir(std::string(TESSERA_TEST_DATA) + "/no-such-assets");
    std::string error;
    std::unique_ptr<SdlSound> player = SdlSound::Open(error);
    if (!player) GTEST_SKIP() << "no dummy audio driver: " << error;
    EXPECT_EQ(player->Loaded(), 0u);
    EXPECT_EQ(Log::Lines().size(), 3u) << "one line per effect";
    player->Play("snap");
}

} // namespace

// A phone's vibration comes with each effect even where no sound can play (no audio device), and
// muting the sound stops it too.
TEST_F(SoundTest, TheFeelOfAnEffectFollowsTheSoundSwitch) {
    std::vector<std::string> felt;
    Sound::SetFeel([&](const std::string& name) { felt.push_back(name); });
    Sound::SetMuted(false);
    Sound::Play("snap");
    Sound::SetMuted(true);
    Sound::Play("join");
    Sound::SetMuted(false);
    Sound::Play("join");
    // The callback refers to the local list, so it must go before the test returns; the snap after
    // it is not recorded.
    Sound::SetFeel(nullptr);
    Sound::Play("snap");
    EXPECT_EQ(felt, (std::vector<std::string>{"snap", "join"}));
}
