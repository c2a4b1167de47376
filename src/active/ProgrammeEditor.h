#pragma once
// The active-target editor without its window: the programme being edited, the insertion
// position, the lines built from the editor's inputs and their checks.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qorw {

class CSmartTarget;

enum class ProgrammeAction { LightOn, LightOff, TargetShots, RandomLighting, Stop };

// The editor's inputs as typed, with their defaults.
struct ProgrammeInput {
    std::string delay = "5";
    ProgrammeAction action = ProgrammeAction::LightOn;
    std::string lightOnTarget = "1";
    std::string lightOffTarget = "1";
    std::string shotsTarget = "1";
    std::string shotsCount = "3";
    std::string randomHighest = "5";
    std::string randomSeconds = "1";
};

// "3 s" for a delay above 0.01 s, "" for a smaller one; nothing when the text is not a number
// of at least 0 ("2,5" counts as 2.5) or the line would not fit a programme line.
std::optional<std::string> DelayLine(const std::string& delay);
// The line of the chosen action; nothing when a target, count or the highest target of random
// lighting is not a whole number of at least 1, or the seconds not one of at least 0.
std::optional<std::string> ActionLine(const ProgrammeInput& input);

class ProgrammeEditor {
public:
    ProgrammeEditor();
    ~ProgrammeEditor();

    // "Добавить": the delay line (when above 0.01 s), then the action line, each at the insertion
    // position, which moves one down after each. An input error shows "Ошибка ввода! Проверьте
    // данные!" and adds no action line; a delay line already added stays. A full programme
    // (100 lines) takes nothing more and says so. False when not every line was added.
    bool Add(const ProgrammeInput& input);
    // "Удалить": removes the command at the insertion position, which moves one up; nothing on
    // the first line.
    void Remove();
    // A line of Shown() chosen: the new insertion position (0 is "Начало упражнения").
    void Select(int line);
    int Position() const { return position_; }
    std::vector<std::string> Shown() const;

    // Reads name.act of the program folder (a message and an empty programme when missing).
    // New lines then go in before the first "Стоп", or at the end when there is none.
    void Load(const std::string& name);
    // The programme's own name (empty for a new programme, which is saved under a chosen name).
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    // Writes the programme as name.act of the program folder; false (and the message) when not.
    bool SaveAs(const std::string& name) const;

    const CSmartTarget& Programme() const { return *programme_; }

private:
    bool Insert(const std::string& line);

    std::unique_ptr<CSmartTarget> programme_;
    int position_ = 0;
    std::string name_;
};

}  // namespace qorw
