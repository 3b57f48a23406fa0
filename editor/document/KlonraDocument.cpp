/*
 * Holds three images: the working one, a copy of it as last saved or loaded, and the initial one
 * that NewFile starts from. File commands end open editing first, and those that replace the
 * working image ask about unsaved changes. A loaded file goes into a separate image and through
 * all its checks before the document changes, while a save prepares the working image itself and
 * writes that. MarkSaved takes the copy that IsModified later compares with. LoadInitialImage has
 * to run before NewFile can offer the model's initial contents.
 */
#include "editor/document/KlonraDocument.h"

#include "core/BankTable.h"
#include "core/TextFormat.h"
#include "core/cmcEvMan.h"
#include "core/cmcEvent.h"
#include "core/cmcGTex.h"
#include "core/cmcQclFile.h"
#include "editor/document/DocumentModel.h"
#include "editor/document/DocumentView.h"
#include "editor/document/ImageTexts.h"
#include "editor/document/KlonraContext.h"
#include "editor/document/indEnviron.h"
#include "platform/Fatal.h"
#include "platform/FileDialogService.h"
#include "platform/PrinterDialogService.h"
#include "platform/ProgramPath.h"

namespace klonra {

namespace {

constexpr int kMapRevision = 2;
constexpr int kSignatureAddress = 256;

// The view's wait cursor for as long as the object lives: every way out gives it back.
class Busy {
public:
    explicit Busy(DocumentView& view) : view_(view) { view_.ShowBusy(true); }
    ~Busy() { view_.ShowBusy(false); }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    DocumentView& view_;
};

std::string FolderPart(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    // A file directly under the root keeps "/" as its folder, where the plain substring would be
    // empty. "/home/a/b" gives "/home/a", and a name without a slash gives an empty folder.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace

KlonraDocument::KlonraDocument(const KlonraContext& context, DocumentModel& model, DocumentView& view, int imageSize)
    : context_(context), model_(model), view_(view), imageSize_(imageSize)
{
    working_.Resize(imageSize_);
    // The initial image gets the same size as the working one, because NewFile hands it to
    // SetWorkingImage, which ends the program when the sizes differ.
    initial_.Assign(working_);
}

// ---- Images ---------------------------------------------------------------------------------

void KlonraDocument::SetWorkingImage(const cmcEeprom& image)
{
    if (image.Size() != working_.Size())
        platform::Fatal("Out of EEPROM image size.");
    working_.WriteBlock(0, image.Data(), image.Size());
}

ImageVerdict KlonraDocument::CheckImage(const cmcEeprom& image, bool checkSignature) const
{
    // The size test has to stay first: byte 264 is the highest one read here, so at least 265
    // bytes must exist before GetByte is called. The 8 signature bytes at 256 to 263 lie within
    // the same limit.
    if (image.Size() < 265 || image.GetByte(0) != 0x26 || image.GetByte(1) != 0x22 || image.GetByte(2) != 0x01 ||
        image.GetByte(264) != 0x02)
        return ImageVerdict::Refused;
    if (checkSignature) {
        // An empty signature makes the loop run zero times, so the image is accepted on its fixed
        // bytes alone.
        const std::string signature = model_.MakerSignature();
        for (std::size_t i = 0; i < signature.size(); ++i) {
            if (image.GetByte(kSignatureAddress + static_cast<int>(i)) != static_cast<std::uint8_t>(signature[i]))
                return ImageVerdict::Refused;
        }
    }
    return ImageVerdict::Accepted;
}

std::string KlonraDocument::InitialImagePath(int modelType) const
{
    return platform::ProgramFolder() + "/" + context_.Texts().GetLine("GI_App_InitialFile", modelType);
}

void KlonraDocument::LoadInitialImage(int modelType)
{
    const std::string path = InitialImagePath(modelType);
    cmcQclFile file;
    file.SetImage(&initial_);
    file.SetModelCode(model_.ModelCode());
    file.SetExtraCode(model_.ExtraCode());
    file.SetMapRevCheck(&KlonraDocument::AcceptMapRevision, nullptr);
    // The required ranges go into Read itself, while LoadFile checks coverage in a step of its
    // own. Here each result other than kOk is fatal, so there is no state in which the program
    // runs on after a failed load.
    const std::vector<cmcRange> ranges = model_.CloneRanges(CloneRangeKind::FileLoad);
    if (file.Read(path, ranges) != cmcQclFile::kOk)
        platform::Fatal("Cannot open '" + path + "'.");
}

bool KlonraDocument::AcceptMapRevision(void*, int revision)
{
    // Lower and higher revisions are both turned down. SaveFile writes this same number, so the
    // files it makes pass the check.
    return revision == kMapRevision;
}

// ---- State ----------------------------------------------------------------------------------

std::string KlonraDocument::FilePath() const
{
    if (!fileName_.empty())
        return fileName_;
    // The folder "/home/a" gives "/home/a/Untitled"; an empty folder and "/" both give
    // "/Untitled", without a doubled slash.
    return folder_ + (folder_.empty() || folder_.back() != '/' ? "/" : "") + "Untitled";
}

std::string KlonraDocument::FileName() const
{
    const std::string path = FilePath();
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void KlonraDocument::SetFileName(const std::string& path)
{
    fileName_ = path;
    view_.TitleChanged();
}

void KlonraDocument::MarkSaved()
{
    saved_.Assign(working_);
    modified_ = false;
    view_.TitleChanged();
}

void KlonraDocument::MarkModified()
{
    modified_ = true;
    view_.TitleChanged();
}

bool KlonraDocument::IsModified()
{
    // A difference found once is kept in the flag, so the document stays modified even if a later
    // edit restores the saved bytes. MarkModified has the same effect without a difference;
    // MarkSaved is what clears the flag here.
    if (!modified_ && cmcEeprom::Differs(working_, saved_))
        modified_ = true;
    return modified_;
}

// ---- File commands --------------------------------------------------------------------------

void KlonraDocument::EndEditing()
{
    if (cmcEvMan* bus = context_.Bus())
        bus->Send(EvEndEditing, 0, 0);
}

platform::MessageBoxAnswer KlonraDocument::ConfirmSaveChanges(bool another)
{
    EndEditing();
    cmcGTex& table = context_.Texts();
    const std::string question = another ? table.GetLine("GI_Mess_Confirm_WriteAnother", 0)
                                         : FormatText(table.GetLine("GI_Mess_Confirm_WriteFile", 0), {FileName()});
    // The image itself is compared too: a change that bypassed the flag still asks.
    if (!IsModified())
        return platform::IDYES;
    const platform::MessageBoxAnswer answer =
        ShowTitledBox(context_, question, platform::MB_YESNOCANCEL | platform::MB_ICONWARNING);
    if (answer == platform::IDYES) {
        // An untitled document has no path to write to, so it goes through the dialog, as does the
        // case where the file to be loaded is the current one. A dialog left without a path or a
        // failed write returns nonzero and becomes IDCANCEL, so the caller does not go on to
        // replace unsaved data.
        const int saved = IsUntitled() || another ? SaveFileAs() : SaveFile(FilePath());
        return saved == 0 ? platform::IDYES : platform::IDCANCEL;
    }
    return answer == platform::IDNO ? platform::IDNO : platform::IDCANCEL;
}

int KlonraDocument::NewFile()
{
    EndEditing();
    // IDNO goes on and drops the changes. An unmodified document yields IDYES without a question.
    if (ConfirmSaveChanges(false) == platform::IDCANCEL)
        return 1;
    SetWorkingImage(initial_);
    MarkSaved();
    // The empty name makes FilePath fall back to "Untitled" in the current folder, which NewFile
    // leaves as it was.
    SetFileName({});
    view_.CloseSheet();
    const ImageSpan image(working_.Data(), static_cast<std::size_t>(working_.Size()));
    for (int bank = 0; bank < kBankCount; ++bank) {
        // The bank names come from the initial image now, so each bank's node gets its label
        // again. LoadFile sends EvImageReplaced instead of these texts.
        if (cmcEvMan* bus = context_.Bus())
            bus->PostText(EvBankNodeText, 0, bank, BankLabel(image, bank));
    }
    view_.ScheduleWarningCheck();
    return 1;
}

int KlonraDocument::OpenFile()
{
    EndEditing();
    cmcGTex& table = context_.Texts();
    platform::FileDialogRequest request;
    request.defaultExtension = table.GetLine("GI_Sys_Dialog_FOpen", 0);
    request.filter = table.GetLine("GI_Sys_Dialog_FOpen", 1);
    request.initialFolder = folder_;
    request.mustExist = true;
    request.owner = view_.MainWindow();
    const std::optional<std::string> path = context_.services.FileDialogs().Show(request);
    if (!path)
        return 1;
    // Unsaved changes are asked about in LoadFile, so leaving the dialog without a choice raises
    // no question.
    return LoadFile(*path);
}

int KlonraDocument::LoadFile(std::string path)
{
    EndEditing();
    // Linux file names differ by case: the same file is the same path exactly.
    if (ConfirmSaveChanges(path == FilePath()) == platform::IDCANCEL)
        return 1;
    // The file is read into a local image. Until the last check below has passed, the working
    // image, name, folder and recent list stay untouched, so a rejected file leaves the open
    // document in place.
    cmcEeprom image;
    image.Resize(imageSize_);
    // Created after the question about unsaved changes, so the busy state does not cover that box.
    const Busy busy(view_);
    cmcQclFile file;
    file.SetImage(&image);
    file.SetModelCode(model_.ModelCode());
    file.SetExtraCode(model_.ExtraCode());
    file.SetMapRevCheck(&KlonraDocument::AcceptMapRevision, nullptr);
    if (const int result = file.Read(path); result != cmcQclFile::kOk)
        return result;
    // False leaves out the maker signature: an image that differs from the model's only in bytes
    // 256 to 263 passes this check.
    if (CheckImage(image, false) != ImageVerdict::Accepted) {
        cmcQclFile::ShowResult(cmcQclFile::kData);
        return cmcQclFile::kData;
    }
    if (model_.CheckNewerImage(image) != ImageVerdict::Accepted) {
        cmcQclFile::ShowResult(cmcQclFile::kNewer);
        return cmcQclFile::kNewer;
    }
    if (const int coverage = file.CheckCoverage(model_.CloneRanges(CloneRangeKind::FileLoad));
        coverage != cmcQclFile::kOk) {
        cmcQclFile::ShowResult(coverage);
        return coverage;
    }
    folder_ = FolderPart(path);
    SetFileName(path);
    context_.Settings().Recent.InsertTop(path);
    SetWorkingImage(image);
    model_.ImageLoaded(working_);
    // This comes after ImageLoaded, which receives the working image in changeable form. Whatever
    // the model adjusts there is part of the saved copy, so a file just opened does not count as
    // modified.
    MarkSaved();
    view_.CloseSheet();
    // Told once, when the document is whole again (named, saved, its sheet closed).
    if (cmcEvMan* bus = context_.Bus())
        bus->Send(EvImageReplaced, 0, 0);
    return 0;
}

int KlonraDocument::SaveFileAs()
{
    EndEditing();
    cmcGTex& table = context_.Texts();
    platform::FileDialogRequest request;
    request.save = true;
    request.defaultExtension = table.GetLine("GI_Sys_Dialog_FOpen", 0);
    request.filter = table.GetLine("GI_Sys_Dialog_FOpen", 1);
    request.fileName = FileName();
    request.initialFolder = folder_;
    request.overwritePrompt = true;
    request.owner = view_.MainWindow();
    const std::optional<std::string> path = context_.services.FileDialogs().Show(request);
    if (!path)
        return 1;
    return SaveFile(*path);
}

int KlonraDocument::SaveFile(std::string path)
{
    EndEditing();
    // Copied first because PrepareImage works on the document's own image; the comparison below
    // needs the state before it.
    const cmcEeprom unprepared(working_);
    model_.PrepareImage(working_);
    // The rules may put back values the open sheets show: they follow the document, whether
    // or not the write then succeeds.
    if (cmcEeprom::Differs(unprepared, working_)) {
        if (cmcEvMan* bus = context_.Bus())
            bus->Post(EvRedrawAll, 0, 0);
    }
    cmcQclFile file;
    file.SetImage(&working_);
    file.SetModelCode(model_.ModelCode());
    file.SetExtraCode(model_.ExtraCode());
    file.SetMapRev(kMapRevision);
    const Busy busy(view_);
    // Taken after PrepareImage, so the comment in the file matches the image bytes written with
    // it.
    file.SetComment(CloneComment(working_));
    // On failure the name, folder, recent list and saved copy stay as they were, so unsaved
    // changes still count as unsaved. The values put in by PrepareImage remain in the working
    // image.
    if (file.Write(path, model_.CloneRanges(CloneRangeKind::FileSave)) != cmcQclFile::kOk)
        return 1;
    folder_ = FolderPart(path);
    SetFileName(path);
    context_.Settings().Recent.InsertTop(path);
    MarkSaved();
    return 0;
}

// ---- Print questions ------------------------------------------------------------------------

bool KlonraDocument::CheckPrinter()
{
    if (context_.services.PrinterDialogs().HasPrinter())
        return true;
    ShowTitledBlock(context_, "GI_Sys_Printer_NoPrinter", platform::MB_OK | platform::MB_ICONERROR);
    return false;
}

bool KlonraDocument::SetUpPrinter(QPrinter& printer, QWidget* owner)
{
    return context_.services.PrinterDialogs().SetUp(printer, owner);
}

} // namespace klonra
