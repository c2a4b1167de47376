#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <thread>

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

namespace {

// An output whose sounds play until the test ends them or the player cuts them short.
class ScriptedOutput {
public:
    SoundOutput Output() {
        return [this](const std::string& path, const std::function<bool()>& cancelled) {
            std::unique_lock lock(mutex_);
            started_.push_back(path);
            changed_.notify_all();
            while (!end_ && !cancelled()) changed_.wait_for(lock, std::chrono::milliseconds(1));
            if (!end_) cut_.push_back(path);
            end_ = false;
        };
    }
    void EndCurrent() {
        std::lock_guard lock(mutex_);
        end_ = true;
    }
    // The paths started so far, once at least n have started (or after a generous wait).
    std::vector<std::string> Started(size_t n) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return started_.size() >= n; });
        return started_;
    }
    std::vector<std::string> Cut() {
        std::lock_guard lock(mutex_);
        return cut_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> started_, cut_;
    bool end_ = false;
};

using Paths = std::vector<std::string>;

}  // namespace

// An output may fail in any way (a device that vanished, a file that cannot be read): that
// sound is silence, and the player serves the rest of the run.
TEST(Sound, AnOutputThatFailsIsSilenceAndThePlayerServesOn) {
    Paths played;
    auto player = MakeSoundPlayer([&](const std::string& path, const std::function<bool()>&) {
        if (path == "bad") throw std::runtime_error("device gone");
        played.push_back(path);
    });
    player->Play("bad", PlayMode::Sync);
    player->Play("bad", PlayMode::Async);
    player->Play("good", PlayMode::Sync);
    EXPECT_EQ(played, Paths{"good"});
}

// The end of a series asks for its sound while the last shot's sound still plays: it must be
// heard after that one, which is not cut short.
TEST(Sound, AfterCurrentWaitsForThePlayingSoundWithoutCuttingIt) {
    ScriptedOutput out;
    auto player = MakeSoundPlayer(out.Output());
    player->Play("idle", PlayMode::AsyncAfterCurrent);
    EXPECT_EQ(out.Started(1), Paths{"idle"}) << "nothing plays: at once";
    out.EndCurrent();

    player->Play("shot", PlayMode::Async);
    ASSERT_EQ(out.Started(2).back(), "shot");
    player->Play("dropped", PlayMode::AsyncNoStop);
    player->Play("end", PlayMode::AsyncAfterCurrent);
    player->Play("last end", PlayMode::AsyncAfterCurrent);  // takes the place of the waiting one
    out.EndCurrent();
    EXPECT_EQ(out.Started(3), (Paths{"idle", "shot", "last end"}));
    EXPECT_TRUE(out.Cut().empty());
    out.EndCurrent();
}

TEST(Sound, AfterCurrentGivesWayToASyncSoundAndToItsWaitLimit) {
    ScriptedOutput out;
    auto player = MakeSoundPlayer(out.Output(), std::chrono::milliseconds(20));
    player->Play("shot", PlayMode::Async);
    out.Started(1);
    player->Play("end", PlayMode::AsyncAfterCurrent);
    std::thread start([&] { player->Play("start", PlayMode::Sync); });
    EXPECT_EQ(out.Started(2), (Paths{"shot", "start"}));
    EXPECT_EQ(out.Cut(), Paths{"shot"});
    out.EndCurrent();
    start.join();

    player->Play("shot 2", PlayMode::Async);
    out.Started(3);
    player->Play("too late", PlayMode::AsyncAfterCurrent);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));  // past the wait limit
    out.EndCurrent();
    player->Play("probe", PlayMode::Async);
    EXPECT_EQ(out.Started(4), (Paths{"shot", "start", "shot 2", "probe"}));
    out.EndCurrent();
    player.reset();
    EXPECT_EQ(out.Started(4).size(), 4u) << "neither waiting sound ever starts";
}

TEST(WavFile, EveryShippedSoundIsPlayable) {
    const std::string dir = std::string(std::getenv("QORW_SOURCE_DIR")) + "/data/Sounds/";
    for (const char* name : {"Три_сигнала.WAV", "Выстрел_ПМ.WAV", "Стрельба_закончена.WAV", "Старый_выстрел.wav"}) {
        std::optional<WavSound> wav = LoadWav(dir + name);
        ASSERT_TRUE(wav) << name;
        EXPECT_GT(wav->Seconds(), 0.2) << name;
    }
}
