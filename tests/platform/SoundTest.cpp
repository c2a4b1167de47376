#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/Sound.h"
#include "platform/WavFile.h"
#include "support/TempHome.h"

using namespace qorw;

TEST(WavFile, ReadsPcmAndRefusesWhatIsNotPlayable) {
    const std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768};
    std::vector<uint8_t> bytes = EncodeWav16(samples, 22050);
    std::optional<WavSound> wav = ParseWav(bytes);
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->sampleRate, 22050);
    EXPECT_EQ(wav->bitsPerSample, 16);
    EXPECT_EQ(wav->data.size(), samples.size() * 2);

    std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 3);  // cut inside a sample
    ASSERT_TRUE(ParseWav(truncated));
    EXPECT_EQ(ParseWav(truncated)->data.size(), 6u) << "whole frames only";

    std::vector<uint8_t> compressed = bytes;
    compressed[20] = 2;  // ADPCM
    EXPECT_FALSE(ParseWav(compressed));
    EXPECT_FALSE(ParseWav({'R', 'I', 'F', 'F'}));
    EXPECT_FALSE(ParseWav(std::vector<uint8_t>(100, 0xAB)));
}

TEST(Sound, MissingFilesAndMissingDevicesReturnQuickly) {
    // Whether or not this machine has an audio device, a synchronous call for a missing file
    // must not block, and one for a short real file must end.
    qorw::test::TempHome home;
    std::vector<uint8_t> beep = EncodeWav16(std::vector<int16_t>(2205, 1200), 22050);  // 0.1 s
    home.Write("beep.wav", std::string(beep.begin(), beep.end()));
    Sound().Play(home.File("missing.wav"), PlayMode::Sync);
    Sound().Play(home.File("beep.wav"), PlayMode::Async);
    Sound().Play(home.File("beep.wav"), PlayMode::AsyncNoStop);
    Sound().Play(home.File("beep.wav"), PlayMode::Sync);
    Sound().Stop();
    SUCCEED();
}

// An exercise may name a folder, a device or a file that cannot be read as its sound: that is
// silence, never the end of the console (and of the series it is shooting).
TEST(Sound, WhatCannotBeReadPlaysNothingAndEndsNothing) {
    qorw::test::TempHome home;
    home.Write("Sounds/sub/x.txt", "");
    for (const std::string& path : {home.File("Sounds"), home.File("Sounds/sub/"), std::string("/proc/self/mem")}) {
        EXPECT_FALSE(LoadWav(path)) << path;
        Sound().Play(path, PlayMode::Sync);
        Sound().Play(path, PlayMode::Async);
    }
    Sound().Play(home.File("Sounds"), PlayMode::Sync);  // the player still serves after them
    SUCCEED();
}

TEST(WavFile, EveryShippedSoundIsPlayable) {
    const std::string dir = std::string(std::getenv("QORW_SOURCE_DIR")) + "/data/Sounds/";
    for (const char* name : {"Три_сигнала.WAV", "Выстрел_ПМ.WAV", "Стрельба_закончена.WAV", "Старый_выстрел.wav"}) {
        std::optional<WavSound> wav = LoadWav(dir + name);
        ASSERT_TRUE(wav) << name;
        EXPECT_GT(wav->Seconds(), 0.2) << name;
    }
}
