#pragma once
// What the link tells the user, in one place.
#include <string>

namespace qorw {

extern const char* const kCaptionTrainerNotFound;  // "Тренажер не найден!"
extern const char* const kCaptionError;            // "Ошибка"
extern const char* const kCaptionTransferError;    // "Ошибка передачи данных!"

std::string FormatCannotOpenPort(const std::string& deviceName);
// A port that is there but may not be opened by this user, or is held by another program; the
// name is "COM3 (/dev/ttyUSB0)", the group the one that owns the device.
std::string FormatPortNotAllowed(const std::string& portName, const std::string& group);
std::string FormatPortBusy(const std::string& portName);
// What is said of a port whose open failed with error (its errno): not allowed (EACCES, EPERM:
// naming the group that owns device), held by another program (EBUSY), or else only that it
// could not be opened. As a message, or as one line of the search's list of ports that are there
// but were refused ("COM5 (/dev/ttyUSB0): нет доступа, группа dialout\n"), which leaves out
// the ports refused for another reason ("").
enum class RefusalForm { message, searchLine };
std::string PortRefusalText(const std::string& portName, const std::string& device, int error, RefusalForm form);
// The search found no trainer, but these ports ("COM5 (/dev/ttyUSB0): нет доступа, группа
// dialout" lines) exist and could not be opened: they are said apart from the absent ones.
std::string FormatTrainerNotFoundWithRefused(const std::string& refusedLines);
// The message when the device goes away during polling; the name is "COM3 (/dev/ttyUSB0)".
std::string FormatLinkLost(const std::string& portName);
// The link check's message when no target answers.
extern const char* const kLinkCheckNoDataText;

// Start-up progress and messages of the search and the detection.
extern const char* const kSearchingText;  // "Поиск тренажера..."
std::string FormatFoundOn(const std::string& portName);
std::string FormatSearchingTargets(const std::string& portName);
extern const char* const kTrainerNotFoundText;
extern const char* const kNoTargetDataText;
// "Найдено мишеней: %i. Статус:" with the count of live targets and one mark per target
// (" O", " S", " D" for states 1, 2, 3, " _" otherwise), from the current link states.
std::string DetectionStatusText();
// The mark of one link state.
const char* LinkStateMark(int state);

}  // namespace qorw
