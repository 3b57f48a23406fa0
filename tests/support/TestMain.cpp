// Main of every test program: fatal errors go to stderr (death tests read them there), and a
// QApplication on the offscreen platform exists for the tests that need Qt.
#include "platform/Fatal.h"
#include "platform/MessageBoxService.h"
#include "platform/testing/ScriptedMessageBoxService.h"
#include "tests/support/ScriptedDialogRunner.h"

#include <QApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    platform::SetFatalOutput(platform::FatalOutput::Stderr);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleMock(&argc, argv);
    // Qt starts threads; re-executing the program for a death test is the safe style then.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QApplication app(argc, argv);
    // A box that a test did not script must not wait for a click that never comes: by default
    // boxes are answered (OK, or the cancel answer of a question) and recorded.
    platform::ScriptedMessageBoxService defaultBoxes;
    platform::SetDefaultMessageBoxService(&defaultBoxes);
    // Nor may a dialog of ours: it is rejected.
    testsupport::ScriptedDialogRunner defaultDialogs;
    platform::SetDefaultDialogRunner(&defaultDialogs);
    const int result = RUN_ALL_TESTS();
    platform::SetDefaultDialogRunner(nullptr);
    platform::SetDefaultMessageBoxService(nullptr);
    return result;
}
