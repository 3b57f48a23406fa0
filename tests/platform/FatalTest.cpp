#include "platform/Fatal.h"
#include "platform/ProgramPath.h"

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
    // A timer firing inside the first box's modal loop raises a second fatal error: the
    // process ends at once. Were a second box shown, its modal loop would run the later
    // timer and end with code 5.
    EXPECT_EXIT(
        {
            platform::SetFatalOutput(platform::FatalOutput::Box);
            QTimer::singleShot(0, [] { platform::Fatal("second"); });
            QTimer::singleShot(200, [] { std::_Exit(5); });
            platform::Fatal("first");
        },
        testing::ExitedWithCode(3), "");
}

} // namespace
