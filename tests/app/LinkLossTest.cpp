// The trainer's line pulled in the middle of a series at the console, and plugged in again: the
// series ends with the shots it had and the console says why; once the unit's device is back
// under the same name it is detected again, and the next series runs without a restart.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <thread>

#include "support/AnsweringDialogs.h"
#include "config/MainFrame.h"
#include "config/Settings.h"
#include "engine/Exercise.h"
#include "link/LinkPort.h"
#include "link/LinkSetup.h"
#include "link/LinkState.h"
#include "link/Reader.h"
#include "platform/KeyState.h"
#include "platform/Ticks.h"
#include "sim/TrainerSim.h"
#include "support/Recorders.h"
#include "support/TempHome.h"
#include "targets/TargetType.h"
#include "zeroing/Zeroing.h"

using namespace qorw;

namespace {

int Acks(sim::TrainerSim& trainer) {
    return trainer.WithUnit([](sim::TrainerUnit& u) { return u.Acks(1, 1); });
}

// Fires `shots` shots at target 1 once the series polls it, each after the last was taken and
// its channel re-armed; then, when asked, pulls the line.
std::thread Shooter(sim::TrainerSim& trainer, int shots, bool pullAfter, std::atomic<bool>& quit) {
    return std::thread([&trainer, shots, pullAfter, &quit] {
        const auto wait = [&](const std::function<bool()>& pred) {
            while (!quit && !pred()) SleepMs(1);
        };
        const int polls = trainer.WithUnit([](sim::TrainerUnit& u) { return u.Polls(1); });
        wait([&] { return trainer.WithUnit([](sim::TrainerUnit& u) { return u.Polls(1); }) > polls + 50; });
        for (int n = 0; n < shots && !quit; ++n) {
            const int acks = Acks(trainer);
            const int seen = g_shotCounter;
            trainer.WithUnit([](sim::TrainerUnit& u) { u.RaiseShot(1, 1); });
            wait([&] { return Acks(trainer) > acks && g_shotCounter > seen; });
            SleepMs(400);  // past the channel's re-arm delay
        }
        if (pullAfter && !quit) trainer.Stop();
    });
}

bool PumpUntil(const std::function<bool()>& pred, int timeoutMs = 20000) {
    const uint32_t start = SteadyTicks();
    while (!pred()) {
        if (SteadyTicks() - start > uint32_t(timeoutMs)) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

}  // namespace

TEST(LinkLoss, TheSeriesKeepsItsShotsAndTheNextRunsOnceTheUnitIsBack) {
    qorw::test::TempHome home;
    qorw::test::RecordingMessageSink messages;
    qorw::test::RecordingSoundPlayer sounds;
    keys::Clear();
    // COM1 names the unit's link as a stable by-id name would; nothing else is mapped.
    for (int n = 2; n <= 20; ++n) home.Write("Ports/COM" + std::to_string(n), "/nonexistent/tty\n");
    home.Write("Ports/COM1", home.File("unit") + "\n");
    sim::SimConfig config;
    config.targets = {true, false, false, false, false};
    auto trainer = std::make_unique<sim::TrainerSim>(config);
    trainer->WithUnit([](sim::TrainerUnit& u) { u.SetReading(1, 1, sim::Reading{0, 0, 3000}); });
    std::string error;
    ASSERT_TRUE(trainer->StartOnPty(home.File("unit"), &error)) << error;

    // Three shots end a series; a minute is only a bound against one that would not end.
    home.Write("Exercises/Три выстрела.exc", "TargetTypes = 1\nTime = 60\nNumShoots = 3\n");
    SetDefaultSettings(g_settings);
    g_settings.SerialPort = 1;
    InitZeroingTable();
    BuildTargetTypeList();
    ResetLinkData();
    ASSERT_EQ(DetectTargets(), 0);

    qorw::test::AnsweringDialogs dialogs;
    dialogs.exercise = home.File("Exercises/Три выстрела.exc");
    CMainFrame frame(&dialogs);
    frame.resize(1000, 700);
    frame.show();
    frame.LoadExercise();
    ASSERT_NE(frame.Exercise(), nullptr);

    // Two shots, then the cable is pulled.
    std::atomic<bool> quit{false};
    std::thread shooter = Shooter(*trainer, 2, true, quit);
    frame.StartShooting();
    quit = true;
    shooter.join();
    EXPECT_EQ(frame.Exercise()->Stored(0, 0).shots, 2) << "the shots before the loss stay";
    EXPECT_TRUE(frame.Exercise()->HasResult(0, 0)) << "and may be stored";
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_NE(messages.Messages()[0].text.find("Связь с тренажером потеряна"), std::string::npos);
    EXPECT_NE(frame.PaneText(0).indexOf("Связь с тренажером потеряна"), -1) << frame.PaneText(0).toStdString();
    EXPECT_TRUE(frame.WaitingForTrainer());

    // Plugged in again: a new line under the same name.
    trainer = std::make_unique<sim::TrainerSim>(config);
    trainer->WithUnit([](sim::TrainerUnit& u) { u.SetReading(1, 1, sim::Reading{0, 0, 3000}); });
    ASSERT_TRUE(trainer->StartOnPty(home.File("unit"), &error)) << error;
    ASSERT_TRUE(PumpUntil([&] { return frame.PaneText(0) == "Связь с тренажером восстановлена"; }))
        << frame.PaneText(0).toStdString();
    EXPECT_FALSE(g_linkLost);
    EXPECT_EQ(g_linkState[0], kLinkBasic);
    EXPECT_FALSE(frame.WaitingForTrainer());

    // The next series, in the same console.
    quit = false;
    shooter = Shooter(*trainer, 3, false, quit);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { CExercise::RequestStop(); });
    guard.start(60000);
    frame.StartShooting();
    quit = true;
    shooter.join();
    EXPECT_EQ(frame.Exercise()->Stored(0, 0).shots, 3);
    EXPECT_FALSE(g_linkLost);
    EXPECT_EQ(messages.Messages().size(), 1u) << messages.Messages().back().text;
    frame.close();
    trainer->Stop();
}

TEST(LinkLoss, AUnitBackWhileAZeroingSeriesHoldsThePortIsDetectedOnlyAfterIt) {
    qorw::test::TempHome home;
    qorw::test::RecordingMessageSink messages;
    for (int n = 2; n <= 20; ++n) home.Write("Ports/COM" + std::to_string(n), "/nonexistent/tty\n");
    home.Write("Ports/COM1", home.File("unit") + "\n");
    sim::SimConfig config;
    config.targets = {true, false, false, false, false};
    auto trainer = std::make_unique<sim::TrainerSim>(config);
    std::string error;
    ASSERT_TRUE(trainer->StartOnPty(home.File("unit"), &error)) << error;
    SetDefaultSettings(g_settings);
    g_settings.SerialPort = 1;
    ResetLinkData();
    ASSERT_EQ(DetectTargets(), 0);
    trainer->Stop();

    qorw::test::AnsweringDialogs dialogs;
    CMainFrame frame(&dialogs);
    frame.WaitForTrainer();
    trainer = std::make_unique<sim::TrainerSim>(config);
    ASSERT_TRUE(trainer->StartOnPty(home.File("unit"), &error)) << error;
    // The watch has told (its call waits in the event queue) when a zeroing series starts its
    // reader; the dialog's series pumps events, so the call comes while the reader polls.
    const uint32_t start = SteadyTicks();
    while (frame.WaitingForTrainer() && SteadyTicks() - start < 20000) SleepMs(1);
    ASSERT_FALSE(frame.WaitingForTrainer());
    EnableOneTarget(0);
    g_linkMode = ChooseLinkMode(false);
    StartReader();
    ASSERT_TRUE(g_readerRunning);
    ASSERT_TRUE(PumpUntil([&] { return frame.WaitingForTrainer() || frame.PaneText(0) == "Связь с тренажером восстановлена"; }));
    EXPECT_TRUE(PortIsOpen()) << "the reader's port was left to it";
    EXPECT_TRUE(frame.WaitingForTrainer()) << "the device is looked at again after the series";
    const uint64_t samples = ReaderStatistics().samples;
    EXPECT_TRUE(PumpUntil([&] { return ReaderStatistics().samples > samples + 20; })) << "and the reader still polls";
    StopReader();

    EXPECT_TRUE(PumpUntil([&] { return frame.PaneText(0) == "Связь с тренажером восстановлена"; }))
        << frame.PaneText(0).toStdString();
    EXPECT_EQ(g_linkState[0], kLinkBasic);
    trainer->Stop();
}
