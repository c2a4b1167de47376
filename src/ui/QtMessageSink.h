#pragma once
// Shows the console's messages as message boxes on the GUI thread. On the GUI thread the call
// returns the user's answer; from any other thread the box is posted to the GUI thread and the
// call returns at once with DefaultAnswer.
#include "platform/MessageSink.h"

class QWidget;

namespace qorw {

class QtMessageSink : public MessageSink {
public:
    MsgAnswer Show(const Message& message) override;
};

}  // namespace qorw
