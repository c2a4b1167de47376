#pragma once
// Where the console's message boxes go. The window layer installs a sink that shows a real
// box; tools print to stderr; tests install a recorder that answers without blocking.
#include <string>

namespace qorw {

enum class MsgIcon { None, Info, Warning, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

struct Message {
    std::string text;     // UTF-8
    std::string caption;  // UTF-8
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual MsgAnswer Show(const Message& message) = 0;
};

// The answer of a box nobody can answer (the first button): printed messages, and boxes raised
// on a worker thread, which never waits for a person.
MsgAnswer DefaultAnswer(MsgButtons buttons);

// Shows a message through the installed sink (stderr when none is installed).
MsgAnswer ShowMessage(const Message& message);
MsgAnswer ShowMessage(const std::string& text, const std::string& caption,
                      MsgIcon icon = MsgIcon::None, MsgButtons buttons = MsgButtons::Ok);
// Installs a sink (nullptr restores the stderr sink) and returns the previous one.
MessageSink* SetMessageSink(MessageSink* sink);

// The application's title: the main window's, and the caption of boxes captioned with it.
extern const char* const kAppTitle;

}  // namespace qorw
