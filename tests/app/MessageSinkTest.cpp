// Message boxes that nobody may wait for: a worker's box is posted and the worker goes on; the
// console run without a person prints its messages and goes on.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTimer>
#include <chrono>
#include <future>
#include <thread>

#include "support/AsNobody.h"
#include "cli/CliRun.h"
#include "platform/MessageSink.h"
#include "sim/TrainerSim.h"
#include "support/TempHome.h"
#include "ui/QtMessageSink.h"

using namespace qorw;

namespace {

// Answers every box that opens on the GUI thread and remembers its text.
struct BoxCloser {
    BoxCloser() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.push_back(box->text().toStdString());
                box->done(QMessageBox::Ok);
            }
        });
        timer.start(20);
    }
    QTimer timer;
    std::vector<std::string> texts;
};

}  // namespace

TEST(MessageSink, AWorkersBoxIsPostedAndTheWorkerGoesOnWhileTheGuiThreadWaitsForIt) {
    QtMessageSink sink;
    MessageSink* previous = SetMessageSink(&sink);
    MsgAnswer answer = MsgAnswer::Cancel;
    // The GUI thread waits for the worker, as run control waits for a shooter thread to end.
    auto worker = std::async(std::launch::async, [&] {
        answer = ShowMessage("Связь с тренажером потеряна", "Ошибка", MsgIcon::Error, MsgButtons::YesNo);
    });
    const bool ended = worker.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    BoxCloser closer;  // answers the box (the posted one, or the one a blocked worker waits for)
    if (!ended) {
        while (worker.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            QCoreApplication::processEvents();
    }
    EXPECT_TRUE(ended) << "the worker waited for the GUI thread";
    EXPECT_EQ(answer, MsgAnswer::Yes) << "a worker gets the first button";
    for (int i = 0; i < 500 && closer.texts.empty(); ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(closer.texts, std::vector<std::string>{"Связь с тренажером потеряна"}) << "the box still shows";
    SetMessageSink(previous);
}

TEST(MessageSink, AScreenshotWithoutATrainerPrintsTheMessageAndStillSavesThePicture) {
    test::TempHome home;
    for (int n = 0; n <= 20; ++n) home.Write("Ports/COM" + std::to_string(n), "/nonexistent/tty\n");
    const test::CliResult run =
        test::RunProgram("qorw", "--home '" + home.Path() + "' --screenshot '" + home.File("shot.png") + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("Невозможно открыть порт COM1"), std::string::npos) << "the message on stderr: " << run.err;
    EXPECT_GT(QImage(QString::fromStdString(home.File("shot.png"))).width(), 100);
}

// The trainer's port is there but this user may not open it: the console's start-up names the
// device, the group that owns it and what to do, for the port it was told and in its search.
TEST(MessageSink, AConsoleThatMayNotOpenThePortSaysWhoMayAndHow) {
    test::TempHome home;
    for (int n = 2; n <= 20; ++n) home.Write("Ports/COM" + std::to_string(n), "/nonexistent/tty\n");
    sim::TrainerSim trainer(sim::SimConfig{});
    std::string error;
    ASSERT_TRUE(trainer.StartOnPty(home.File("Ports/COM1"), &error)) << error;
    ASSERT_EQ(chmod(trainer.SlavePath().c_str(), 0), 0);
    // Root may open anything: where the tests run as root the console runs as "nobody", who
    // then must be able to write the folder (settings and counter on the way out).
    std::string as;
    if (geteuid() == 0) {
        as = test::kAsNobody;
        ASSERT_EQ(chmod(home.Path().c_str(), 0777), 0);
        ASSERT_EQ(chmod(home.File("Ports").c_str(), 0755), 0);
        if (const std::string why = test::WhyItCannotRun("qorw", as); !why.empty())
            GTEST_SKIP() << "no other user can run the console here: " << why;
    }
    const std::string port = "COM1 (" + home.File("Ports/COM1") + ")";
    for (const char* search : {"0", "1"}) {
        SCOPED_TRACE(search);
        home.Write("qorw.cfg", std::string("SerialPort = 1\nFlagAutoFindPort = ") + search + "\n");
        const test::CliResult run = test::RunProgram(
            "qorw", "--home '" + home.Path() + "' --screenshot '" + home.File("shot.png") + "'", as);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string told = search[0] == '0' ? "Нет доступа к порту " + port
                                                  : "Эти порты есть, но открыть их не удалось:\n" + port + ": нет доступа";
        EXPECT_NE(run.err.find(told), std::string::npos) << run.err;
    }
    trainer.Stop();
}
