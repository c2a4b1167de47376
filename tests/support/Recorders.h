#pragma once
// Recording fakes for the platform's message boxes and sounds: tests see what was asked and
// nothing blocks.
#include <mutex>
#include <string>
#include <vector>

#include "platform/MessageSink.h"
#include "platform/Sound.h"

namespace qorw::test {

// Installs itself for its lifetime; answers every box with `answer`.
class RecordingMessageSink : public MessageSink {
public:
    explicit RecordingMessageSink(MsgAnswer answer = MsgAnswer::Ok);
    ~RecordingMessageSink() override;
    MsgAnswer Show(const Message& message) override;
    std::vector<Message> Messages() const;
    // The answer to every later box.
    void SetAnswer(MsgAnswer answer);

private:
    MsgAnswer answer_;
    MessageSink* previous_;
    mutable std::mutex mutex_;
    std::vector<Message> messages_;
};

class RecordingSoundPlayer : public SoundPlayer {
public:
    struct Played {
        std::string path;
        PlayMode mode;
    };
    RecordingSoundPlayer();
    ~RecordingSoundPlayer() override;
    void Play(const std::string& path, PlayMode mode) override;
    void Stop() override {}
    std::vector<Played> Calls() const;

private:
    SoundPlayer* previous_;
    mutable std::mutex mutex_;
    std::vector<Played> calls_;
};

}  // namespace qorw::test
