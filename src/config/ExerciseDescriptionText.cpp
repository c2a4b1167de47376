/*
 * Turns an exercise description into labelled display lines, with Russian labels and yes/no
 * answers, and joins those lines into plain text, one per line.
 */
#include "config/ExerciseDescriptionText.h"

namespace qorw {

namespace {

// Only 0 and 1 are answers; anything else shows as nothing.
std::string YesNo(int32_t v) { return v == 1 ? "да" : v == 0 ? "нет" : ""; }
std::string Number(int32_t v) { return std::to_string(v); }

}  // namespace

// Target types are joined with spaces in position order, so {1, 0, 3, 0, 0} gives "1 0 3 0 0". A
// Time below 1 reads as unlimited, so a negative time shows the same as zero.
std::vector<DescriptionLine> DescribeExercise(const std::string& name, const ExerciseDescription& d) {
    const int32_t* t = d.TargetTypes;
    std::string types;
    for (int i = 0; i < kTargetPositions; ++i) types += (i ? " " : "") + Number(t[i]);
    // The window placement fields are not listed. Sound and file fields show exactly as stored.
    return {
        {"Название", name},
        {"Типы мишеней", types},
        {"Время стрельбы", d.Time >= 1 ? Number(d.Time) + " сек." : "не ограничено"},
        {"Число выстрелов", Number(d.NumShoots)},
        {"Повторять серию", YesNo(d.FlagRepeat)},
        {"Время повторения", Number(d.RepeatTime)},
        {"След отметки прицеливания", YesNo(d.FlagShowTrace)},
        {"Срыв курка", YesNo(d.FlagShowPostGun)},
        {"Отметка прицеливания", YesNo(d.FlagGunEnable)},
        {"Перенос огня", YesNo(d.FlagChangeTargets)},
        {"Звук начала стрельбы", d.SoundStart},
        {"Звук выстрела", d.SoundShoot},
        {"Звук конца стрельбы", d.SoundEnd},
        {"Тип оружия", Number(d.WeaponType)},
        {"Режим тира", YesNo(d.Qor_mode)},
        {"Пристрелочные выстрелы", Number(d.NumPreShoots)},
        {"Автоматическая печать", YesNo(d.AutoPrint)},
        {"Файл пристрелки", d.CalibrationFile},
        {"Активная мишень", YesNo(d.FlagSmartTarget)},
        {"Файл активных мишеней", d.SmartTargetFileName},
        {"Два стрелка по одной мишени", YesNo(d.FlagBothShooters)},
    };
}

std::string ExerciseDescriptionText(const std::string& name, const ExerciseDescription& d) {
    std::string text;
    // Each pair becomes "label: value\n", so an empty value still gives its line, with nothing
    // after the colon.
    for (const auto& [label, value] : DescribeExercise(name, d)) text += label + ": " + value + "\n";
    return text;
}

}  // namespace qorw
