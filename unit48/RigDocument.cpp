/*
 * Carries out the file commands on the images in master_ and keeps the path, title, folder and
 * recent list in step with them. New and the open commands first pass CheckEditedAndSave, which
 * may run a save of its own. FileLoad and FileSave call TakeName and clear the edited flag only
 * after success, and CheckEditedAndSave reads that flag to learn whether its save went through.
 * The view may be null: boxes then have no owner and the recent menu is not updated.
 */
#include "unit48/RigDocument.h"

#include "core/shared/MenuText.h"
#include "adjust/profile/clsCmcProfileIO.h"
#include "platform/FileDialogService.h"
#include "platform/MessageBoxService.h"
#include "unit48/Common.h"
#include "unit48/RigDocumentView.h"
#include "unit48/Rig_Table.h"
#include "unit48/clsRig_Master.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace xu48 {

namespace {

std::string CurrentFolder()
{
    std::error_code error;
    // With the error_code a failure raises no exception; it leaves an empty string, which gets no
    // slash.
    std::string folder = std::filesystem::current_path(error).string();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// The data-file dialog as every file command asks for it.
platform::FileDialogRequest DataFileRequest(bool save, const std::string& folder, const std::string& name,
                                            QWidget* owner)
{
    platform::FileDialogRequest request;
    request.save = save;
    request.defaultExtension = "stl";
    // Both cases of the extension: the folder listing is case-sensitive here.
    request.filter = "Data Files (*.STL)|*.stl;*.STL";
    request.initialFolder = folder;
    request.fileName = name;
    request.overwritePrompt = true;
    request.mustExist = true;
    request.owner = owner;
    return request;
}

// Gone, or marked read-only (no write permission at all): a plain Save must not replace it.
bool CannotSaveInPlace(const std::string& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // A status that cannot be read counts like a missing file, which sends Save to the file
    // dialog.
    if (error || !std::filesystem::exists(status))
        return true;
    using std::filesystem::perms;
    // One write bit is enough: mode 0644 gives false, mode 0444 gives true.
    return (status.permissions() & (perms::owner_write | perms::group_write | perms::others_write)) == perms::none;
}

// The view's wait cursor while it lives.
class BusyScope {
public:
    explicit BusyScope(RigDocumentView* view) : view_(view)
    {
        if (view_ != nullptr)
            view_->SetBusy(true);
    }
    ~BusyScope()
    {
        if (view_ != nullptr)
            view_->SetBusy(false);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    RigDocumentView* view_;
};

} // namespace

RigDocument::RigDocument(clsRig_Master& master) : master_(master)
{
    curDir_ = CurrentFolder();
    recent_.set_MaxIndex(kRecentFiles);
}

void RigDocument::NoFileName()
{
    fileTitle_ = kUntitled;
    filePath_.clear();
}

void RigDocument::SetCurDir(const std::string& path, const std::string& title)
{
    // The folder is what precedes the last occurrence of the title: "/d/a.stl" with "a.stl" gives
    // "/d/", slash kept. An empty title, or one that is not in the path, falls back to the current
    // folder.
    const std::size_t at = title.empty() ? std::string::npos : path.rfind(title);
    const std::string folder = at == std::string::npos ? std::string() : path.substr(0, at);
    curDir_ = folder.empty() ? CurrentFolder() : folder;
}

std::string RigDocument::Caption() const
{
    return fileTitle_ + " - " + xu48::kProductName;
}

void RigDocument::AdjustRecentFile()
{
    if (view_ == nullptr)
        return;
    const int count = recent_.NumIndex();
    // Each slot is set, the unused ones too, so entries left over from a longer list disappear.
    // The first slot with the title x.stl reads "&1 x.stl".
    for (int i = 0; i < kRecentFiles; ++i) {
        const bool visible = i < count;
        view_->SetRecentItem(kFirstRecentItem + i, visible, visible,
                             visible ? "&" + std::to_string(i + 1) + " " + MenuText(recent_.fileTitle(i))
                                     : std::string());
    }
    // An empty list still shows its first slot, disabled, as a placeholder.
    if (count == 0)
        view_->SetRecentItem(kFirstRecentItem, true, false, "Recent File");
}

void RigDocument::SaveRecentFiles(clsCmcProfileIO& profile) const
{
    recent_.saveData(profile);
}

void RigDocument::LoadRecentFiles(clsCmcProfileIO& profile)
{
    recent_.set_MaxIndex(kRecentFiles);
    recent_.loadData(profile);
    AdjustRecentFile();
}

void RigDocument::MsgBoxFileError(int code, const std::string& path, QWidget* owner)
{
    const std::string message = clsRig_Master::MsgBoxFileText(code);
    // A code that has no text brings up no box.
    if (message.empty())
        return;
    platform::MessageBoxes().Show(message + "\r\n\r\n" + path, xu48::kProductName,
                                  platform::MB_OK | platform::MB_ICONWARNING, owner);
}

QWidget* RigDocument::BoxOwner() const
{
    return view_ != nullptr ? view_->MainWindow() : nullptr;
}

void RigDocument::TakeName(const std::string& path, const std::string& title)
{
    // A plain Save passes filePath_ and fileTitle_ themselves as arguments, so the members must
    // not be cleared before these assignments.
    filePath_ = path;
    fileTitle_ = title;
    SetCurDir(filePath_, fileTitle_);
    recent_.AddItem(filePath_, fileTitle_);
}

void RigDocument::FileLoad(const std::string& path, const std::string& title)
{
    std::uint16_t code = 0;
    {
        // The inner block ends the wait cursor before an error box can open.
        const BusyScope busy(view_);
        code = master_.FileLoad(path);
    }
    if (code != clsRig_Master::FileOk) {
        MsgBoxFileError(code, path, BoxOwner());
        // After a failed load Base_Image is set from Edit_Image, while the working copy, the file
        // name and the edited flag stay as they were.
        master_.Base_Image = master_.Edit_Image;
        master_.Data_Set();
        master_.Group_Disp_Set();
        return;
    }
    TakeName(path, title);
    // The reference image is adjusted before it is copied, as after a clone read, but here the
    // edited flag ends up cleared.
    master_.Adjust_All();
    master_.Edit_Image = master_.Base_Image;
    master_.set_EditOn(false);
    master_.Data_Set();
    master_.Group_Disp_Set();
}

void RigDocument::FileSave(const std::string& path, const std::string& title)
{
    std::uint16_t code = 0;
    {
        const BusyScope busy(view_);
        code = master_.FileSave(path);
    }
    if (code != clsRig_Master::FileOk) {
        MsgBoxFileError(code, path, BoxOwner());
        // A failed write keeps the old name and leaves the edited flag as it was, which
        // CheckEditedAndSave relies on.
        return;
    }
    TakeName(path, title);
    master_.Base_Image = master_.Edit_Image;
    master_.set_EditOn(false);
}

// Returns 1 when the caller may go on and 2 when it must stop. An unedited image gives 1 without
// asking, No gives 1 and drops the changes, and Cancel gives 2.
int RigDocument::CheckEditedAndSave()
{
    const std::string prompt = reopenFlag_ ? "Save Chenges ?" : "Save changes to " + fileTitle_ + " ?";
    if (!master_.EditOn())
        return 1;
    const int answer = platform::MessageBoxes().Show(prompt, xu48::kProductName,
                                                     platform::MB_YESNOCANCEL | platform::MB_ICONWARNING, BoxOwner());
    if (answer == platform::IDYES) {
        Save();
        // Save returns no result. If its dialog was cancelled or the write failed, the flag is
        // still set and the answer is 2, so the changes are not lost.
        return master_.EditOn() ? 2 : 1;
    }
    return answer == platform::IDNO ? 1 : 2;
}

void RigDocument::New()
{
    if (CheckEditedAndSave() != 1)
        return;
    // After the answer No the flag is still set here, so it has to be cleared for the new image.
    master_.set_EditOn(false);
    NoFileName();
    Rig_Table::Default_Image(master_);
    master_.Data_Set();
    master_.Group_Disp_Set();
}

void RigDocument::Open()
{
    if (const std::optional<std::string> path =
            platform::FileDialogs().Show(DataFileRequest(false, curDir_, std::string(), BoxOwner())))
        OpenFile(*path, clsCmcProfileIO::GetFileName(*path));
}

void RigDocument::OpenRecent(int k)
{
    // The bound is the current count, so an index beyond the filled entries does nothing.
    if (k >= 0 && k < recent_.NumIndex())
        OpenFile(recent_.fileName(k), recent_.fileTitle(k));
}

void RigDocument::OpenFile(const std::string& path, const std::string& title)
{
    // The same file again: its changes can only be kept under another name.
    reopenFlag_ = path == filePath_;
    // With reopenFlag_ set, Yes leads Save to SaveAs even if the file is writable. Saving in place
    // would overwrite the very contents that FileLoad is about to bring back from path.
    if (CheckEditedAndSave() == 1)
        FileLoad(path, title);
    // Reset whether or not the load ran; otherwise later plain saves would keep asking for a name.
    reopenFlag_ = false;
}

void RigDocument::Save()
{
    // An empty path is the mark that NoFileName leaves for an untitled document.
    if (filePath_.empty() || reopenFlag_ || CannotSaveInPlace(filePath_))
        SaveAs();
    else
        FileSave(filePath_, fileTitle_);
}

void RigDocument::SaveAs()
{
    // A cancelled dialog yields no path, so nothing is written and the edited flag does not
    // change.
    if (const std::optional<std::string> path =
            platform::FileDialogs().Show(DataFileRequest(true, curDir_, fileTitle_, BoxOwner())))
        FileSave(*path, clsCmcProfileIO::GetFileName(*path));
}

} // namespace xu48
