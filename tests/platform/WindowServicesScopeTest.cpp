/*
 * Checks that a window services scope puts a dialog runner and a document viewer in force for its
 * lifetime, and leaves those already set alone when it is given none.
 */
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/DocumentViewer.h"
#include "platform/widgets/WindowServicesScope.h"
#include "tests/support/ScriptedDialogRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(WindowServicesScope, InstallsTheRunnerAndViewerItIsGivenForItsLifetime)
{
    platform::DialogRunner* const defaultRunner = &platform::Dialogs();
    testsupport::ScriptedDialogRunner runner;
    std::vector<std::string> opened;
    platform::Services services;
    services.dialogs = &runner;
    services.documentViewer = [&opened](const std::string& path) {
        opened.push_back(path);
        return true;
    };
    {
        const platform::WindowServicesScope scope(services);
        EXPECT_EQ(&platform::Dialogs(), &runner);
        EXPECT_TRUE(platform::OpenDocument("/help/index.html"));
        EXPECT_EQ(opened, std::vector<std::string>{"/help/index.html"});
    }
    // Leaving the scope brings back the very runner found at the start.
    EXPECT_EQ(&platform::Dialogs(), defaultRunner);
}

TEST(WindowServicesScope, LeavesAloneWhatItWasNotGiven)
{
    testsupport::ScriptedDialogRunner runner;
    std::vector<std::string> opened;
    // Set directly, without a scope, so that the empty scope below has something to disturb.
    platform::SetDialogRunner(&runner);
    platform::SetDocumentViewer([&opened](const std::string& path) {
        opened.push_back(path);
        return true;
    });
    {
        // The braces matter: with round brackets this would declare a function, and no scope would
        // exist.
        const platform::WindowServicesScope scope{platform::Services()};
    }
    EXPECT_EQ(&platform::Dialogs(), &runner);
    EXPECT_TRUE(platform::OpenDocument("/help/index.html"));
    EXPECT_EQ(opened, std::vector<std::string>{"/help/index.html"});
    // Both settings are process-wide and refer to locals of this test, so they must be cleared
    // before it returns.
    platform::SetDialogRunner(nullptr);
    platform::SetDocumentViewer({});
}

} // namespace
