/*
 * Starts the program and runs its event loop. Main lets only the first instance go on; Start then
 * loads the settings, reads the initial file into the image and builds the window over the shared
 * image, document and settings. The exit code is 0 for a second instance, 1 when Start fails, and
 * otherwise that of the event loop.
 */
#include "unit42/start.h"

#include "platform/ProgramPath.h"
#include "platform/SingleInstance.h"
#include "unit42/DataFile.h"

#include <QApplication>

namespace xu42 {

int Main()
{
    // Declared before program, so it is destroyed after it and lasts through the whole event loop.
    const platform::SingleInstance instance(XU42Program::kMutexName);
    if (!instance.IsFirst())
        return 0;
    XU42Program program(platform::ProgramFolder());
    if (!program.Start())
        return 1;
    program.Window().show();
    return QApplication::exec();
}

XU42Program::XU42Program(const std::string& programFolder) : document_(image_, programFolder)
{
    profile_.Path = UnitDocument::JoinPath(programFolder, "");
    profile_.Name = kProfileName;
    profile_.Section = "KlonraXU42";
}

bool XU42Program::Start()
{
    settings_.LoadSettings(profile_);
    const std::string initial = document_.InitialFilePath();
    // Read before the window exists: its boxes have no window to come up over.
    switch (DataFile::ReadDataFile(initial, image_.ReadBuffer)) {
    case DataFile::ReadResult::Accepted:
        // Only an accepted file is taken over from ReadBuffer; an illegal one gets a message and
        // the start goes on.
        image_.AcceptReadData();
        break;
    case DataFile::ReadResult::Illegal:
        UnitDocument::FileErrorMessage(UnitDocument::FileError::IllegalInitial, initial, nullptr);
        break;
    case DataFile::ReadResult::CannotRead:
        UnitDocument::FileErrorMessage(UnitDocument::FileError::CannotOpenInitial, initial, nullptr);
        return false;
    }
    document_.RecentFileNames = settings_.RecentFileNames;
    document_.SetUntitled();
    window_ = std::make_unique<frmDisp>(image_, document_, settings_, &profile_);
    window_->Load();
    window_->ShowComPort();
    window_->SetWindowLayout();
    return true;
}

} // namespace xu42
