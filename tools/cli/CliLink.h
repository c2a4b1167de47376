#pragma once
// What the commands that talk to the trainer share.
#include <string>

#include "CliCommand.h"

namespace qorw::cli {

// Prints a line at once (a technician watches it live).
void Say(const std::string& text);
// Reads the settings over their defaults and applies "--port N"; 0, or the usage error's status.
int LoadLinkSettings(Args& args);
// Detects the targets on the port of SerialPort, printing the start-up's texts; 0 when any
// target answered.
int Detect();

}  // namespace qorw::cli
