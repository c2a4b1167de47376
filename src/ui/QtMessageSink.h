#pragma once
// Shows the console's messages as message boxes on the GUI thread, whichever thread asks.
#include "platform/MessageSink.h"

class QWidget;

namespace qorw {

class QtMessageSink : public MessageSink {
public:
    MsgAnswer Show(const Message& message) override;
};

}  // namespace qorw
