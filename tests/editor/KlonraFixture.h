#pragma once
// Klonra's program-wide objects in their start order (settings, text table, event bus, main
// object) and its main form, offscreen, on the shipped text table and initial images, in a
// folder of its own (the document folder) with its own settings, on the faked platform
// services: a box or file dialog left unscripted or an answer left unused fails the test.
// Sheet layouts that the shipped table lacks come from tests/editor/data/SheetLayouts.ovl,
// read after the shipped entries, which win.
#include "core/cmcContext.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "editor/app/TForm1.h"
#include "editor/app/cuiTree.h"
#include "editor/document/indEnviron.h"
#include "editor/app/indMain.h"
#include "editor/document/KlonraContext.h"
#include "platform/ProgramPath.h"
#include "tests/support/FakePlatformTest.h"
#include "tests/support/ReadFile.h"
#include "tests/support/WaitUntil.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace klonra;

namespace editortest {

class KlonraTest : public testsupport::FakePlatformTest {
protected:
    // Serial ports are faked unless a test talks to a simulated radio on a pseudo-terminal.
    // With faked ports the window's own timers (the event bus, the heartbeat that opens
    // sheets, the tree's change delay) run on the manual clock: they fire when the test beats
    // them (Beat, Until), so however busy the machine, nothing comes early or is missed. The
    // simulated radio answers in real time, so its tests keep real time and timers.
    explicit KlonraTest(bool fakeSerial = true) : FakePlatformTest({.fakeSerial = fakeSerial, .manualTime = fakeSerial})
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path().toStdString();
        saved_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        ::setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
        environ_ = std::make_unique<indEnviron>("Ovek Klonra APP Exclusive Mutex", "Software\\Ovek\\Klonra", 1024, 768);
        PrepareSettings(*environ_);
        // The test's entries first (the first of equal keys wins), then the shipped table and
        // the test layouts.
        std::vector<std::string> lines = ExtraTableLines();
        if (!lines.empty())
            lines.push_back("#"); // the test's last entry ends here, not in the lines that follow
        const std::vector<std::string> shipped = TableLines(WithTestLayouts());
        lines.insert(lines.end(), shipped.begin(), shipped.end());
        table_.OpenLines(lines);
        CoreContext().textTable = &table_;
        bus_ = std::make_unique<cmcEvMan>();
        CoreContext().eventBus = bus_.get();
        context_.texts = &table_;
        context_.bus = bus_.get();
        context_.settings = environ_.get();
        context_.services = fakes_.Services();
        main_ = MakeMain();
        CoreContext().workspace = main_.get();
    }
    void TearDown() override
    {
        form_.reset();
        CoreContext().workspace = nullptr;
        main_.reset();
        context_ = {};
        CoreContext().eventBus = nullptr;
        bus_.reset();
        CoreContext().textTable = nullptr;
        environ_.reset();
        QDir::setCurrent(saved_);
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    // The shipped text table up to its end key, then (unless left out) the test layouts.
    static std::vector<std::string> TableLines(bool testLayouts = true)
    {
        std::vector<std::string> files{platform::ProgramFolder() + "/Klonra.OVL"};
        if (testLayouts)
            files.push_back(std::string(KLONRA_EDITOR_TEST_DATA) + "/SheetLayouts.ovl");
        std::vector<std::string> lines;
        for (const std::string& file : files) {
            std::istringstream in(testsupport::ReadAll(file));
            for (std::string line; std::getline(in, line);) {
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                if (line == "#End_Of_Ovl")
                    break;
                lines.push_back(line);
            }
        }
        lines.push_back("#End_Of_Ovl");
        return lines;
    }
    // Whether the test layouts stand in for what the shipped table lacks.
    virtual bool WithTestLayouts() const { return true; }
    // Settings a test wants before the form is built.
    virtual void PrepareSettings(indEnviron&) {}
    // Text-table entries of the test, looked up before the shipped table's.
    virtual std::vector<std::string> ExtraTableLines() const { return {}; }
    virtual std::unique_ptr<indMain> MakeMain() { return std::make_unique<indMain>(context_); }

    // Builds the main form (the window) and lets the first heartbeats open the first sheet.
    void BuildForm()
    {
        form_ = std::make_unique<TForm1>(*main_, *environ_);
        EXPECT_TRUE(Settle()) << "no first sheet";
    }
    // Builds the form and makes it the active window, as keys and menus need.
    bool BuildActiveForm()
    {
        BuildForm();
        form_->activateWindow();
        return Until([this] { return form_->isActiveWindow(); });
    }
    // Until a sheet is open and no tree change is on its way to replace it.
    bool Settle()
    {
        return Until([this] {
            return main_->CurrentSheet() != nullptr && (main_->Tree() == nullptr || !main_->Tree()->ChangePending());
        });
    }
    // One beat of the window's timers on the manual clock (each fires once, the clock moves on
    // by a heartbeat), then the events they posted are delivered. On real time only the latter.
    void Beat()
    {
        fakes_.Ticks(1, kBeatMs);
        testsupport::FlushEvents();
    }
    // Beats until the condition holds, on real time lets the timers run; false when it never
    // came.
    bool Until(const std::function<bool()>& condition, int timeoutMs = testsupport::kWaitLimitMs)
    {
        return testsupport::WaitUntil(
            [&] {
                if (condition())
                    return true;
                Beat();
                return condition();
            },
            timeoutMs);
    }
    // The texts of the boxes shown, and forget them.
    std::vector<std::string> TakeBoxes() { return fakes_.TakeBoxTexts(); }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    // Lets the window and the settings go, as the program's end does, and gives the settings
    // file they left behind.
    std::string SettingsLeft()
    {
        form_.reset();
        environ_.reset();
        context_.settings = nullptr;
        return testsupport::ReadAll(folder_ + "/config/Ovek/Klonra.conf");
    }
    void Screenshot(const char* name) { testsupport::Screenshot(form_.get(), name); }

    static constexpr std::uint32_t kBeatMs = 50; // the heartbeat's period

    QTemporaryDir dir_;
    std::string folder_;
    QString saved_;
    platform::ScriptedMessageBoxService& boxes_ = fakes_.boxes;
    platform::ScriptedFileDialogService& dialogs_ = fakes_.dialogs;
    std::unique_ptr<indEnviron> environ_;
    cmcGTex table_;
    std::unique_ptr<cmcEvMan> bus_;
    KlonraContext context_;
    std::unique_ptr<indMain> main_;
    std::unique_ptr<TForm1> form_;
};

} // namespace editortest
