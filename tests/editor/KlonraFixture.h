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
#include "editor/app/KlonraGlobals.h"
#include "editor/app/TForm1.h"
#include "editor/app/cuiTree.h"
#include "editor/app/indEnviron.h"
#include "editor/app/indMain.h"
#include "platform/ProgramPath.h"
#include "tests/support/FakePlatformTest.h"
#include "tests/support/ReadFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace editortest {

class KlonraTest : public testsupport::FakePlatformTest {
protected:
    // Real time and timers: the window runs its heartbeat under the event loop. Serial ports
    // are faked unless a test talks to a simulated radio on a pseudo-terminal.
    explicit KlonraTest(bool fakeSerial = true) : FakePlatformTest({.fakeSerial = fakeSerial, .manualTime = false}) {}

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
        Globals().environ = environ_.get();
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
        main_ = MakeMain();
        Globals().main = main_.get();
        CoreContext().workspace = main_.get();
    }
    void TearDown() override
    {
        form_.reset();
        CoreContext().workspace = nullptr;
        Globals().main = nullptr;
        main_.reset();
        CoreContext().eventBus = nullptr;
        bus_.reset();
        CoreContext().textTable = nullptr;
        Globals().environ = nullptr;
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
    virtual std::unique_ptr<indMain> MakeMain() { return std::make_unique<indMain>(); }

    // Builds the main form (the window) and lets the first heartbeats open the first sheet.
    void BuildForm()
    {
        form_ = std::make_unique<TForm1>(*main_, *environ_);
        // Until the first sheet is open and no tree change is on its way to replace it.
        QDeadlineTimer deadline(10000);
        do {
            Events(20);
        } while (!deadline.hasExpired() &&
                 (main_->CurrentSheet() == nullptr || (main_->Tree() != nullptr && main_->Tree()->ChangePending())));
    }
    // Runs the event loop for a while.
    static void Events(int ms)
    {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // Outside a running event loop, deleteLater() waits for this.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    // Saves a picture of the window when KLONRA_SCREENSHOTS names a folder.
    void Screenshot(const char* name)
    {
        if (const char* shots = std::getenv("KLONRA_SCREENSHOTS"); shots != nullptr && form_ != nullptr)
            form_->grab().save(QString::fromLocal8Bit(shots) + "/" + name + ".png");
    }

    QTemporaryDir dir_;
    std::string folder_;
    QString saved_;
    platform::ScriptedMessageBoxService& boxes_ = fakes_.boxes;
    platform::ScriptedFileDialogService& dialogs_ = fakes_.dialogs;
    std::unique_ptr<indEnviron> environ_;
    cmcGTex table_;
    std::unique_ptr<cmcEvMan> bus_;
    std::unique_ptr<indMain> main_;
    std::unique_ptr<TForm1> form_;
};

} // namespace editortest
