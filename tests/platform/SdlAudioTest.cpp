// The SDL audio device on a machine without sound output: ALSA as the driver, with a
// configuration that defines no device at all (as on a machine without a sound card).
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "platform/Audio.h"
#include "platform/Platform.h"
#include "sound/CSoundSystem.h"

namespace {

class SdlAudioWithoutDevice : public ::testing::Test {
protected:
    void SetUp() override {
        Keep("SDL_AUDIODRIVER", driver);
        Keep("ALSA_CONFIG_PATH", config);
        configFile = std::string(VELKOR_BINARY_DIR) + "/no_sound_card." + std::to_string(::getpid()) + ".conf";
        std::ofstream(configFile) << "# no PCM devices\n";
        ::setenv("SDL_AUDIODRIVER", "alsa", 1);
        ::setenv("ALSA_CONFIG_PATH", configFile.c_str(), 1);
        plat::SelectBackend("sdl");
    }
    void TearDown() override {
        plat::SelectBackend("headless");
        Restore("SDL_AUDIODRIVER", driver);
        Restore("ALSA_CONFIG_PATH", config);
        std::remove(configFile.c_str());
    }

    // What the code under test writes to stderr (fd 2, where ALSA prints).
    template <class F>
    static std::string Stderr(F&& run) {
        std::fflush(stderr);
        std::string path = std::string(VELKOR_BINARY_DIR) + "/stderr." + std::to_string(::getpid()) + ".txt";
        int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int saved = ::dup(2);
        ::dup2(file, 2);
        run();
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        ::close(file);
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::remove(path.c_str());
        return text;
    }

private:
    struct Saved {
        bool had = false;
        std::string value;
    };
    static void Keep(const char* name, Saved& saved) {
        const char* v = std::getenv(name);
        saved.had = v != nullptr;
        saved.value = v ? v : "";
    }
    static void Restore(const char* name, const Saved& saved) {
        if (saved.had)
            ::setenv(name, saved.value.c_str(), 1);
        else
            ::unsetenv(name);
    }
    Saved driver, config;
    std::string configFile;
};

// No device is "no driver" (the game says "No sound available." and loads no waves), not a
// busy device, and ALSA's complaints stay off the terminal.
TEST_F(SdlAudioWithoutDevice, IsNoDriverAndKeepsTheTerminalQuiet) {
    std::unique_ptr<plat::AudioDevice> device;
    plat::AudioResult result = plat::DS_OK;
    std::string printed = Stderr([&] { result = plat::CreateAudioDevice(device); });
    if (result == plat::DS_OK) GTEST_SKIP() << "this SDL opened a device without ALSA devices";
    EXPECT_EQ(result, plat::DSERR_NODRIVER) << std::hex << result;
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;

    CSoundSystem sound;
    ASSERT_TRUE(sound.Initialize(nullptr, 0, 4));
    EXPECT_FALSE(sound.IsAvailable());
}

}  // namespace
