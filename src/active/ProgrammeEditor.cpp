/*
 * Turns the editor's typed inputs into checked programme lines and inserts them at an insertion
 * position into the programme the editor owns. Add builds a delay line and an action line and
 * inserts each one, moving the position down after each. Remove, Select and Load move the
 * position. Positions count the lines of Shown(), where 0 is the "Начало упражнения" header, so
 * position p inserts before command p, just below shown line p.
 */
#include "active/ProgrammeEditor.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "active/ProgrammeFiles.h"
#include "active/SmartTarget.h"
#include "platform/MessageSink.h"

namespace qorw {

namespace {

// Only spaces and tabs are trimmed; text that is all blanks gives an empty string.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A whole number of at least min that fits an int; nothing for anything else.
std::optional<int> WholeNumber(const std::string& text, int min) {
    const std::string t = Trimmed(text);
    // Digits only, so "+5", "-1", "2.0" and "1e3" are refused; leading zeros such as "007" are
    // accepted.
    if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    errno = 0;
    const long long v = std::strtoll(t.c_str(), nullptr, 10);
    // ERANGE catches digit strings too long for long long, and INT_MAX catches those that fit it
    // but not an int; with min 1, "0" is refused.
    if (errno == ERANGE || v > INT_MAX || v < min) return std::nullopt;
    return int(v);
}

template <typename... Args>
std::optional<std::string> Line(const char* format, Args... args) {
    char buf[64];
    // snprintf returns the full length even when it cuts at 64, so an overlong line is caught by
    // the check below.
    const int n = std::snprintf(buf, sizeof buf, format, args...);
    // A longer line would be cut by the programme's 49-character lines into a different one.
    if (n < 0 || size_t(n) > kProgrammeLineChars) return std::nullopt;
    return std::string(buf);
}

void ShowInputError() { ShowMessage("Ошибка ввода! Проверьте данные!", kAppTitle, MsgIcon::Error); }

}  // namespace

std::optional<std::string> DelayLine(const std::string& delay) {
    std::string t = Trimmed(delay);
    // "2,5" becomes "2.5"; a text like "1.2.3" still fails below, because strtod stops at the
    // second dot and end is left short of the end.
    for (char& c : t)
        if (c == ',') c = '.';
    if (t.empty() || t.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    const double seconds = std::strtod(t.c_str(), &end);
    if (*end != '\0' || !ValidWaitSeconds(seconds)) return std::nullopt;
    // The empty string means no delay line at all; Add then inserts only the action line. For
    // example, "0" or "0,01" gives "".
    if (seconds <= 0.01) return std::string();
    // For example, "5" gives "3 5.0".
    return Line("%i %.1lf", 3, seconds);
}

std::optional<std::string> ActionLine(const ProgrammeInput& in) {
    switch (in.action) {
        case ProgrammeAction::LightOn:
        case ProgrammeAction::LightOff: {
            const bool on = in.action == ProgrammeAction::LightOn;
            const auto target = WholeNumber(on ? in.lightOnTarget : in.lightOffTarget, 1);
            if (!target) return std::nullopt;
            // Targets are typed from 1 and written 0-based: lighting target "3" gives "1 2".
            return Line("%i %i", on ? 1 : 2, *target - 1);
        }
        case ProgrammeAction::TargetShots: {
            const auto target = WholeNumber(in.shotsTarget, 1);
            const auto count = WholeNumber(in.shotsCount, 1);
            if (!target || !count) return std::nullopt;
            // For example, target "2" and count "3" give "4 1 3".
            return Line("%i %i %i", 4, *target - 1, *count);
        }
        case ProgrammeAction::RandomLighting: {
            // Checked too: an empty field would give a highest target of -1, which the runner
            // reads as a huge number and lights every target.
            const auto highest = WholeNumber(in.randomHighest, 1);
            // Zero seconds is allowed here, unlike the highest target.
            const auto seconds = WholeNumber(in.randomSeconds, 0);
            if (!highest || !seconds) return std::nullopt;
            return Line("%i %i %i", 5, *highest - 1, *seconds);
        }
        case ProgrammeAction::Stop: return Line("%i", 10);
    }
    // Reached only for an action value outside the enumeration.
    return std::nullopt;
}

ProgrammeEditor::ProgrammeEditor() : programme_(MakeIdleProgramme()) {}
ProgrammeEditor::~ProgrammeEditor() = default;

// The programme's Insert returns its count; an unchanged count means it was full. The position
// here never exceeds the count, so the above-100 case cannot be the cause.
bool ProgrammeEditor::Insert(const std::string& line) {
    const int before = programme_->Count();
    if (programme_->Insert(position_, line) == before) {
        ShowMessage("В программе уже 100 строк: больше добавить нельзя.", kAppTitle, MsgIcon::Warning);
        return false;
    }
    ++position_;
    return true;
}

bool ProgrammeEditor::Add(const ProgrammeInput& input) {
    const std::optional<std::string> delay = DelayLine(input.delay);
    if (!delay) {
        ShowInputError();
        return false;
    }
    if (!delay->empty() && !Insert(*delay)) return false;
    const std::optional<std::string> action = ActionLine(input);
    if (!action) {
        ShowInputError();
        return false;
    }
    return Insert(*action);
}

void ProgrammeEditor::Remove() {
    if (position_ == 0) return;
    programme_->Remove(position_);
    // The position moves back to the line above the removed one, so the next insertion lands where
    // the removed command was.
    --position_;
}

void ProgrammeEditor::Select(int line) {
    // Any line out of range, such as -1 for no selection, goes back to the start.
    position_ = line > 0 && line <= programme_->Count() ? line : 0;
}

std::vector<std::string> ProgrammeEditor::Shown() const { return programme_->Describe(); }

void ProgrammeEditor::Load(const std::string& name) {
    programme_->Load(name);
    const std::vector<std::string> shown = programme_->Describe();
    // Lines added after "Стоп" would never run: the runner stays on the stop line.
    position_ = int(shown.size()) - 1;
    for (size_t i = 1; i < shown.size(); ++i)
        if (shown[i].rfind("Стоп", 0) == 0) {
            position_ = int(i) - 1;
            break;
        }
}

bool ProgrammeEditor::SaveAs(const std::string& name) const { return SaveProgramme(*programme_, name); }

}  // namespace qorw
