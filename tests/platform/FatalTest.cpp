#include "platform/Fatal.h"
#include "platform/ProgramPath.h"
#include "platform/widgets/WidgetServices.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(FatalDeathTest, TextGoesToStderrCaptionedWithTheProgramAndExitCodeIs3)
{
    EXPECT_EXIT(platform::Fatal("Something broke."), testing::ExitedWithCode(3),
                platform::ProgramFileName() + ": Something broke\\.");
}

TEST(FatalDeathTest, NoDestructorsRun)
{
    struct Noisy {
        ~Noisy() { std::_Exit(4); } // a destructor that runs changes the exit code
    };
    EXPECT_EXIT(
        {
            static Noisy noisy;
            Noisy local;
            platform::Fatal("first");
        },
        testing::ExitedWithCode(3), "first");
}

TEST(FatalDeathTest, ASecondFatalErrorWhileTheBoxIsUpExitsAtOnce)
{
    // A call queued for the first box's modal loop raises a second fatal error: the process
    // ends at once. Were a second box shown, its modal loop would run the call queued behind
    // and end with code 5.
    EXPECT_EXIT(
        {
            platform::InstallWidgetServices();
            platform::SetFatalOutput(platform::FatalOutput::Box);
            QTimer::singleShot(0, [] { platform::Fatal("second"); });
            QTimer::singleShot(0, [] { std::_Exit(5); });
            platform::Fatal("first");
        },
        testing::ExitedWithCode(3), "");
}

TEST(FatalDeathTest, TheBoxHasTheErrorIconAndTheProgramAsCaption)
{
    // The box is checked from inside its modal loop; exit code 7 says it was right.
    EXPECT_EXIT(
        {
            platform::InstallWidgetServices();
            platform::SetFatalOutput(platform::FatalOutput::Box);
            QTimer::singleShot(0, [] {
                const auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                const bool right = box != nullptr && box->icon() == QMessageBox::Critical &&
                                   box->text() == QStringLiteral("Something broke.") &&
                                   box->windowTitle().toStdString() == platform::ProgramFileName();
                std::_Exit(right ? 7 : 6);
            });
            platform::Fatal("Something broke.");
        },
        testing::ExitedWithCode(7), "");
}

TEST(FatalDeathTest, WhereNobodyCanAnswerABoxTheTextGoesToStderr)
{
    // Offscreen, a box would wait for ever; without the widget services there is no box at all.
    for (bool widgets : {true, false}) {
        SCOPED_TRACE(widgets);
        EXPECT_EXIT(
            {
                if (widgets)
                    platform::InstallWidgetServices();
                platform::SetFatalOutput(widgets ? platform::FatalOutput::Auto : platform::FatalOutput::Box);
                QTimer::singleShot(0, [] { std::_Exit(5); }); // runs only inside a box's loop
                platform::Fatal("Something broke.");
            },
            testing::ExitedWithCode(3), platform::ProgramFileName() + ": Something broke\\.");
    }
}

} // namespace
