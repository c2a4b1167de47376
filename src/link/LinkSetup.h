#pragma once
// Finding the trainer, learning its targets, and checking the link before polling starts.
// All but UnitAnswersOn run on the GUI thread while no reader thread runs; each opens the port
// and closes it.
#include <functional>
#include <string>

namespace qorw {

// Tries every listed port; returns the found port number + 1 and its name ("COM3"), or 0.
// refused, when given, receives one line per port that is there but could not be opened
// ("COM5 (/dev/ttyUSB0): нет доступа, группа dialout" or "...: занят другой программой").
int SearchTrainer(std::string& portName, std::string* refused = nullptr);

// Polls addresses 0..5 for ten cycles on the port of the setting SerialPort and sets the link
// state of every target; an extended unit's states are shifted down by one address so that
// target index i holds the state of address i+1. Returns 0 when any target answered, else 1
// (also when the port cannot be opened; the states are then -4).
int DetectTargets();

// Whether a unit answers on device now, for a watch on a thread of its own: opens the device
// with the line's settings beside the program's port, polls addresses 0..5 once, and closes it.
// Touches no link state.
bool UnitAnswersOn(const std::string& device);

// Polls addresses 0..15 once each. Returns 0 when any answered, else 1 with the message
// "Не поступают данные с мишеней..." while messages are allowed. Leaves the port closed.
int CheckLink();

// The start-up's first connection: the search when the setting FlagAutoFindPort asks for it
// (a found port becomes SerialPort), then the detection. progress receives the texts for the
// wait dialog; a failure shows its message while messages are allowed. Returns 0 when targets
// answered.
int ConnectAtStartup(const std::function<void(const std::string&)>& progress);

}  // namespace qorw
