#pragma once
// The working state of one shooter thread. Everything a pass of the loop touches is a fixed
// member here, so that a pass allocates nothing.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "engine/ShooterResult.h"
#include "engine/ShooterThread.h"
#include "engine/TraceKeeper.h"
#include "link/TrainerSample.h"

namespace qorw {

constexpr uint32_t kRearmTimerMs = 80;
constexpr uint32_t kRearmFallbackMs = 300;
constexpr int kDrainSamples = 16;
constexpr uint32_t kCommonStartWaitMs = 500;
constexpr int kStopTries = 1000;
// The programme of an exercise with a time limit runs this much ahead of the exercise clock.
constexpr uint32_t kTimedProgrammeLeadMs = 100;

struct CShooterThread::State {
    // Guards the results against the readers on other threads (Result, Shots). Only the thread
    // body writes them, so it reads them without the lock.
    mutable std::mutex lock;
    ShooterResult result[2];

    int running = 0;  // the loop takes samples only while this is above 0
    uint32_t litCopy = 0;
    // Passes of a millisecond since the windows were last redrawn: a pass that comes k ms after
    // the one before counts for the k passes it stands for.
    uint32_t refreshCounter = 0;
    uint32_t lastPassAt = 0;
    bool refreshOwed = false;  // the last pass changed what the windows show and did not redraw
    // Channel 0 serves the single-channel path too. The runner's re-arm timer sets a flag from
    // the GUI thread.
    std::atomic<int> shotReady[2] = {1, 1};
    uint32_t rearmDelayMs[2] = {kRearmFallbackMs, kRearmFallbackMs};
    uint32_t lastShotTime[2] = {0, 0};
    uint32_t clockStart = 0;

    // Taken at set-up from the exercise and the settings.
    bool typeValid = false;
    bool bothShooters = false;
    bool competition = false;
    bool activeMode = false;
    bool fireTransfer = false;
    int timeLimitS = 0;
    int shotLimit = 0;      // NumShoots, within the shot list
    int sightingLimit = 0;  // NumPreShoots, within the sighting list
    std::string shotSound;  // full path, built once

    // Known when the thread starts.
    bool singleChannel = true;     // link state 1
    bool programmeStarted = false;  // the target's programme runs (active-target mode)
    double aimX[2] = {0, 0};       // last converted point per channel
    double aimY[2] = {0, 0};
    TrainerSample sample;
    // Each channel's aim samples and the trace of its latest shot (see TraceKeeper.h).
    uint32_t keepBeforeMs = 0;
    TraceKeeper traces[2];
};

}  // namespace qorw
