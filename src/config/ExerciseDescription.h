#pragma once
// Everything set up for an exercise before shooting. Field names are the keys of the ".exc"
// file; all numbers are signed 32-bit, texts UTF-8.
#include <cstdint>
#include <string>

namespace qorw {

constexpr int kTargetPositions = 5;
// Sighting shots a series keeps; a description asking for more gets these.
constexpr int kMaxSightingShots = 10;

struct WindowRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const WindowRect&) const = default;
};

struct ExerciseDescription {
    int32_t TargetTypes[kTargetPositions] = {};  // type per position 1..5; 0 = position not used
    int32_t Time = 0;                            // s allowed for the series; 0 unlimited
    int32_t NumShoots = 0;
    int32_t FlagChangeTargets = 0;  // fire transfer
    int32_t FlagRepeat = 0;
    int32_t RepeatTime = 0;  // s before the series is repeated
    int32_t FlagGunEnable = 0;    // show aim mark
    int32_t FlagShowTrace = 0;    // show aim trace
    int32_t FlagShowPostGun = 0;  // show trigger jerk
    int32_t FlagBothShooters = 0;
    std::string SoundStart;  // file names with extension, in Sounds
    std::string SoundShoot;
    std::string SoundEnd;
    int32_t WeaponType = 0;
    int32_t Qor_mode = 0;  // competition mode
    int32_t NumPreShoots = 0;  // sighting shots
    std::string CalibrationFile;  // zeroing file name without folder and ".pr"
    int32_t FlagSmartTarget = 0;  // active-target mode
    std::string SmartTargetFileName;
    int32_t AutoPrint = 0;
    int32_t WindowStored[kTargetPositions] = {};  // 1 when the rectangles below hold a placement
    WindowRect TargetRect[kTargetPositions];      // client coordinates of the main window
    WindowRect StatisticRect[kTargetPositions];

    bool operator==(const ExerciseDescription&) const = default;
};

}  // namespace qorw
