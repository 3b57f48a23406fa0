// Main of the test programs of plain logic, which link no window library: fatal errors go to
// stderr (death tests read them there), and Qt Core has its application object.
#include "platform/Fatal.h"

#include <QCoreApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    platform::SetFatalOutput(platform::FatalOutput::Stderr);
    ::testing::InitGoogleMock(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
