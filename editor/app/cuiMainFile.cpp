// The file commands of the application object: new, open, save, save as, and the question
// before unsaved changes are lost.
#include "core/BankTable.h"
#include "core/cmcContext.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "core/TextFormat.h"
#include "core/cmcQclFile.h"
#include "editor/document/ImageTexts.h"
#include "editor/app/KlonraGlobals.h"
#include "editor/app/WaitCursor.h"
#include "editor/app/cuiMain.h"
#include "editor/document/indEnviron.h"
#include "platform/FileDialogService.h"
#include "platform/MessageBoxService.h"

namespace {

// The commands below send this before they compare, replace or write the image, so an edit still
// open is ended first. Without an event bus it does nothing.
void EndEditing()
{
    if (cmcEvMan* bus = EventBus())
        bus->Send(EvEndEditing, 0, 0);
}

// Cuts after the last slash: "/home/u/a.x" gives "a.x". A path without a slash is returned whole.
std::string FileNamePart(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Keeps what stands before the last slash: "/home/u/a.x" gives "/home/u". A bare name gives an
// empty folder, and "/a.x" gives "/", since cutting at position 0 would lose the root.
std::string FolderPart(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace

// IDYES means nothing is left unsaved, IDNO that the changes may be dropped, and IDCANCEL that the
// caller must stop. With another set, a Yes goes through SaveFileAs even if the document has a
// name, so the user can keep the changes apart from the file that LoadFile is about to read again.
int cuiMain::ConfirmSaveChanges(bool another)
{
    EndEditing();
    cmcGTex& table = TextTable();
    const std::string question = another ? table.GetLine("GI_Mess_Confirm_WriteAnother", 0)
                                         : FormatText(table.GetLine("GI_Mess_Confirm_WriteFile", 0),
                                                      {FileNamePart(FilePath())});
    // The image itself is compared too: a change that bypassed the flag still asks.
    if (!IsModified())
        return platform::IDYES;
    const int answer = platform::MessageBoxes().Show(question, table.GetLine("GI_Sys_AppTitle", 0),
                                                     platform::MB_YESNOCANCEL | platform::MB_ICONWARNING);
    if (answer == platform::IDYES) {
        const int saved = IsUntitled() || another ? SaveFileAs() : SaveFile(FilePath());
        // A failed write or a dismissed file dialog comes back as nonzero and counts as a cancel,
        // so the unsaved image is not replaced.
        return saved == 0 ? platform::IDYES : platform::IDCANCEL;
    }
    return answer == platform::IDNO ? platform::IDNO : platform::IDCANCEL;
}

// Returns 1 both after a cancel and after the new image is in place, so the result does not tell
// the two apart.
int cuiMain::NewFile()
{
    EndEditing();
    if (ConfirmSaveChanges(false) == platform::IDCANCEL)
        return 1;
    SetWorkingImage(initial_);
    MarkSaved();
    SetFileName({});
    CloseSheet();
    // Taken after SetWorkingImage, so the labels posted to the bank nodes are those of the new
    // image.
    const ImageSpan image(working_.Data(), static_cast<std::size_t>(working_.Size()));
    for (int bank = 0; bank < kBankCount; ++bank) {
        if (cmcEvMan* bus = EventBus())
            bus->PostText(EvBankNodeText, 0, bank, BankLabel(image, bank));
    }
    // Marks and bank images follow the new image.
    ScheduleWarningCheck();
    return 1;
}

int cuiMain::OpenFile()
{
    EndEditing();
    cmcGTex& table = TextTable();
    platform::FileDialogRequest request;
    request.defaultExtension = table.GetLine("GI_Sys_Dialog_FOpen", 0);
    request.filter = table.GetLine("GI_Sys_Dialog_FOpen", 1);
    request.initialFolder = folder_;
    request.mustExist = true;
    const std::optional<std::string> path = platform::FileDialogs().Show(request);
    if (!path)
        return 1;
    return LoadFile(*path);
}

// Reads into a local image and takes it over only after the last check has passed, so an early
// return leaves the working image as it was. Returns 0 once loaded, 1 on a cancel, otherwise the
// file's result code. The path is an own copy: a save made while answering the question may rename
// the document without changing which file is read.
int cuiMain::LoadFile(std::string path)
{
    EndEditing();
    // Linux file names differ by case: the same file is the same path exactly.
    if (ConfirmSaveChanges(path == FilePath()) == platform::IDCANCEL)
        return 1;
    cmcEeprom image;
    image.Resize(imageSize_);
    WaitCursor wait;
    cmcQclFile file;
    file.SetImage(&image);
    file.SetModelCode(modelCode_);
    file.SetExtraCode(extraCode_);
    file.SetMapRevCheck(&cuiMain::AcceptMapRevision, nullptr);
    if (const int result = file.Read(path); result != cmcQclFile::kOk)
        return result;
    if (CheckImage(image, false) != 0) {
        cmcQclFile::ShowResult(cmcQclFile::kData);
        return cmcQclFile::kData;
    }
    if (CheckNewerImage(image) != 0) {
        cmcQclFile::ShowResult(cmcQclFile::kNewer);
        return cmcQclFile::kNewer;
    }
    const std::vector<cmcRange> ranges = CloneRanges(CloneRangeKind::FileLoad);
    if (const int coverage = file.CheckCoverage(ranges); coverage != cmcQclFile::kOk) {
        cmcQclFile::ShowResult(coverage);
        return coverage;
    }
    // From here on nothing can refuse the file. MarkSaved runs after SetWorkingImage and
    // ImageLoaded, so the modified state is settled last.
    folder_ = FolderPart(path);
    SetFileName(path);
    Environ().Recent.InsertTop(path);
    SetWorkingImage(image);
    ImageLoaded(working_);
    MarkSaved();
    CloseSheet();
    if (cmcEvMan* bus = EventBus())
        bus->Send(EvImageReplaced, 0, 0);
    return 0;
}

int cuiMain::SaveFileAs()
{
    EndEditing();
    cmcGTex& table = TextTable();
    platform::FileDialogRequest request;
    request.save = true;
    request.defaultExtension = table.GetLine("GI_Sys_Dialog_FOpen", 0);
    request.filter = table.GetLine("GI_Sys_Dialog_FOpen", 1);
    request.fileName = FileNamePart(FilePath());
    request.initialFolder = folder_;
    request.overwritePrompt = true;
    const std::optional<std::string> path = platform::FileDialogs().Show(request);
    if (!path)
        return 1;
    return SaveFile(*path);
}

// Returns 0 when written and 1 on failure. Folder, file name, recent list and saved mark change
// only after a successful write, so a failed one leaves the document modified under its old name.
int cuiMain::SaveFile(std::string path)
{
    EndEditing();
    // Runs before the comment is made and the ranges are written, so both see the prepared image.
    PrepareImage(working_);
    cmcQclFile file;
    file.SetImage(&working_);
    file.SetModelCode(modelCode_);
    file.SetExtraCode(extraCode_);
    file.SetMapRev(2);
    WaitCursor wait;
    file.SetComment(CloneComment(working_));
    const std::vector<cmcRange> ranges = CloneRanges(CloneRangeKind::FileSave);
    if (file.Write(path, ranges) != cmcQclFile::kOk)
        return 1;
    folder_ = FolderPart(path);
    SetFileName(path);
    Environ().Recent.InsertTop(path);
    MarkSaved();
    return 0;
}
