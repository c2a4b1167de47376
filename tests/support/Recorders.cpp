/*
 * Fakes that put themselves in place of the global message sink and sound player for their
 * lifetime and put the previous ones back when destroyed. Each records its calls under a mutex so
 * other threads may call it while the test reads, and readers get copies.
 */
#include "support/Recorders.h"

namespace qorw::test {

// previous_ keeps what SetMessageSink returns, the sink this one replaces.
RecordingMessageSink::RecordingMessageSink(MsgAnswer answer) : answer_(answer), previous_(SetMessageSink(this)) {}
RecordingMessageSink::~RecordingMessageSink() { SetMessageSink(previous_); }

MsgAnswer RecordingMessageSink::Show(const Message& message) {
    std::lock_guard lock(mutex_);
    messages_.push_back(message);
    return answer_;
}

void RecordingMessageSink::SetAnswer(MsgAnswer answer) {
    std::lock_guard lock(mutex_);
    answer_ = answer;
}

std::vector<Message> RecordingMessageSink::Messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

RecordingSoundPlayer::RecordingSoundPlayer() : previous_(SetSoundPlayer(this)) {}
RecordingSoundPlayer::~RecordingSoundPlayer() { SetSoundPlayer(previous_); }

void RecordingSoundPlayer::Play(const std::string& path, PlayMode mode) {
    std::lock_guard lock(mutex_);
    calls_.push_back({path, mode});
}

std::vector<RecordingSoundPlayer::Played> RecordingSoundPlayer::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

}  // namespace qorw::test
