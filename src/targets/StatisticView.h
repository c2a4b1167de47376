#pragma once
// What the shooting engine, the zeroing dialog, the review and the archive ask of the window
// with a shooter's running figures. ShowFigures and ShowTwoShooters may come from the shooter
// thread.
#include "config/ExerciseDescription.h"
#include "engine/ShooterResult.h"

namespace qorw {

enum class StatisticMode { Normal = 0, CounterOnly = 1, Competition = 2, Review = 3 };

class StatisticView {
public:
    virtual ~StatisticView() = default;

    // linkStatus: the link state of this target (1 basic, 2 and 3 extended, 0 unknown, negative
    // failures); firstTargetState: the link state of target 1, which tells a missing target from
    // a failing link.
    virtual void SetLinkStatus(int targetIndex, int linkStatus, int firstTargetState,
                               const ExerciseDescription& exercise) = 0;
    virtual void SetDisplayMode(StatisticMode mode) = 0;
    // shotNumber 0 means the latest shot.
    virtual void ShowFigures(const ShooterResult& result, int shotNumber) = 0;
    virtual void ShowTwoShooters(const ShooterResult& first, const ShooterResult& second) = 0;
};

}  // namespace qorw
