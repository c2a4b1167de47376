/*
 * Boxes go through an atomic pointer to the installed sink, which starts as a sink that prints to
 * stderr and picks the first button. SetMessageSink turns nullptr into that stderr sink and
 * reports it back as nullptr, so installing the returned value again restores whatever was there
 * before.
 */
#include "platform/MessageSink.h"

#include <atomic>
#include <cstdio>

namespace qorw {

const char* const kAppTitle = "Qorw — пульт инструктора";

namespace {

// Without a window layer there is nobody to answer: print and take the first button.
class StderrSink : public MessageSink {
public:
    MsgAnswer Show(const Message& m) override {
        std::fprintf(stderr, "%s: %s\n", m.caption.c_str(), m.text.c_str());
        return DefaultAnswer(m.buttons);
    }
};

StderrSink g_stderrSink;
std::atomic<MessageSink*> g_sink{&g_stderrSink};

}  // namespace

MsgAnswer DefaultAnswer(MsgButtons buttons) {
    // Yes for the yes/no kinds, Ok for the rest.
    return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgAnswer::Yes : MsgAnswer::Ok;
}

MsgAnswer ShowMessage(const Message& message) { return g_sink.load()->Show(message); }

MsgAnswer ShowMessage(const std::string& text, const std::string& caption, MsgIcon icon,
                      MsgButtons buttons) {
    return ShowMessage(Message{text, caption, icon, buttons});
}

MessageSink* SetMessageSink(MessageSink* sink) {
    MessageSink* old = g_sink.exchange(sink ? sink : &g_stderrSink);
    return old == &g_stderrSink ? nullptr : old;
}

}  // namespace qorw
