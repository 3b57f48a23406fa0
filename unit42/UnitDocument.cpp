#include "unit42/UnitDocument.h"

#include "core/shared/MenuText.h"
#include "core/shared/RecentList.h"
#include "platform/FileDialogService.h"
#include "platform/MessageBoxService.h"
#include "unit42/DataFile.h"
#include "unit42/UnitDocumentView.h"

#include <optional>
#include <vector>

namespace xu42 {

namespace {

constexpr const char* kFilter = "Data Files (*.st2)|*.st2";
constexpr int kFirstRecentItem = 5;

std::optional<std::string> AskPath(bool save, const std::string& fileName, const std::string& folder, QWidget* owner)
{
    platform::FileDialogRequest request;
    request.save = save;
    request.filter = kFilter;
    request.fileName = fileName;
    request.initialFolder = folder;
    request.overwritePrompt = true;
    request.mustExist = !save;
    request.owner = owner;
    return platform::FileDialogs().Show(request);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

UnitDocument::UnitDocument(UnitImage& image, std::string programFolder)
    : image_(image), programFolder_(std::move(programFolder))
{
}

std::string UnitDocument::StripPath(const std::string& text)
{
    const std::size_t slash = text.rfind('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

std::string UnitDocument::JoinPath(const std::string& folder, const std::string& name)
{
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

void UnitDocument::FileErrorMessage(FileError code, const std::string& path, QWidget* owner)
{
    static constexpr const char* kMessages[] = {"Cannot open file.", "Cannot save file.", "Illegal data.",
                                                "Cannot open initial file.", "Illegal initial."};
    platform::MessageBoxes().Show(std::string(kMessages[static_cast<int>(code)]) + "\r\n\r\n" + path, kProduct,
                                  platform::MB_OK | platform::MB_ICONWARNING, owner);
}

int UnitDocument::ConfirmMessage(Confirm kind, const std::string& currentFile, QWidget* owner)
{
    switch (kind) {
    case Confirm::SaveChanges:
        return platform::MessageBoxes().Show("Save changes to " + StripPath(currentFile) + "?", kProduct,
                                             platform::MB_YESNOCANCEL | platform::MB_ICONWARNING, owner);
    case Confirm::WriteToUnit:
        return platform::MessageBoxes().Show("Write to transceiver.", kProduct,
                                             platform::MB_OKCANCEL | platform::MB_ICONWARNING, owner);
    case Confirm::ReadOverEdited:
        break;
    }
    return platform::MessageBoxes().Show("Read from transceiver,Data has been edited.", kProduct,
                                         platform::MB_OKCANCEL | platform::MB_ICONWARNING, owner);
}

QWidget* UnitDocument::BoxOwner() const
{
    return view_ != nullptr ? view_->MainWindow() : nullptr;
}

void UnitDocument::ShowCaption()
{
    std::string name = StripPath(currentFile_);
    const std::size_t dot = name.find('.', 1);
    if (dot != std::string::npos)
        name.erase(dot);
    if (view_ != nullptr)
        view_->SetCaption(name + " - " + kProduct);
}

void UnitDocument::SetUntitled()
{
    currentFile_ = kUntitled;
    fileNamed_ = false;
    image_.TakeSnapshot();
}

void UnitDocument::SetFileName(const std::string& path)
{
    currentFile_ = path;
    fileNamed_ = true;
    image_.TakeSnapshot();
}

void UnitDocument::AddRecentFile(const std::string& path)
{
    // A name with a line break cannot be kept in the settings file without adding lines to it.
    if (!fileNamed_ || path.find_first_of("\r\n") != std::string::npos)
        return;
    // The slots as they stand, empty ones included, so that the list keeps its shape.
    RecentList<std::string> recent(static_cast<int>(RecentFileNames.size()),
                                   std::vector<std::string>(RecentFileNames.begin(), RecentFileNames.end()));
    recent.InsertTop(path);
    for (std::size_t i = 0; i < RecentFileNames.size(); ++i)
        RecentFileNames[i] = i < recent.Entries().size() ? recent.Entries()[i] : std::string();
    ShowRecentFiles();
}

void UnitDocument::ShowRecentFiles()
{
    if (view_ == nullptr)
        return;
    if (RecentFileNames[0].empty()) {
        view_->SetRecentItem(kFirstRecentItem, true, false, "Recent File");
        for (int i = 1; i < 4; ++i)
            view_->SetRecentItem(kFirstRecentItem + i, false, false, "");
        return;
    }
    for (int i = 0; i < 4; ++i) {
        const std::string& entry = RecentFileNames[static_cast<std::size_t>(i)];
        view_->SetRecentItem(kFirstRecentItem + i, !entry.empty(), !entry.empty(),
                             entry.empty() ? "" : "&" + std::to_string(i + 1) + " " + MenuText(StripPath(entry)));
    }
}

bool UnitDocument::Write(const std::string& path)
{
    if (!DataFile::WriteDataFile(path, image_.Image)) {
        FileErrorMessage(FileError::CannotSave, path, BoxOwner());
        return false;
    }
    image_.TakeSnapshot();
    return true;
}

int UnitDocument::AskSaveChanges()
{
    if (!image_.DataModified)
        return platform::IDYES;
    const int answer = ConfirmMessage(Confirm::SaveChanges, currentFile_, BoxOwner());
    if (answer != platform::IDYES)
        return answer == platform::IDNO ? platform::IDNO : platform::IDCANCEL;
    if (fileNamed_) {
        if (!Write(currentFile_))
            return platform::IDCANCEL;
    } else {
        const std::optional<std::string> path = AskPath(true, currentFile_, dialogFolder_, BoxOwner());
        if (!path || !Write(*path))
            return platform::IDCANCEL;
        SetFileName(*path);
    }
    ShowCaption();
    AddRecentFile(currentFile_);
    return platform::IDYES;
}

bool UnitDocument::ReadInto(const std::string& path, FileError cannotRead, FileError illegal)
{
    switch (DataFile::ReadDataFile(path, image_.ReadBuffer)) {
    case DataFile::ReadResult::Accepted:
        image_.AcceptReadData();
        return true;
    case DataFile::ReadResult::Illegal:
        FileErrorMessage(illegal, path, BoxOwner());
        return false;
    case DataFile::ReadResult::CannotRead:
        break;
    }
    FileErrorMessage(cannotRead, path, BoxOwner());
    return false;
}

void UnitDocument::FileCommand(const std::string& command, int menuIndex)
{
    image_.GetFormData();
    const std::string cmd = command == "Save" && !fileNamed_ ? "SaveAs" : command;

    if (cmd == "New") {
        if (AskSaveChanges() == platform::IDCANCEL)
            return;
        // An initial file that cannot be read is reported here too: a New that does nothing
        // without a word would leave the user guessing.
        if (!ReadInto(InitialFilePath(), FileError::CannotOpenInitial, FileError::IllegalInitial))
            return;
        SetUntitled();
        image_.RefreshData();
    } else if (cmd == "Open" || cmd == "UpLoad") {
        std::string path;
        if (cmd == "Open") {
            const std::optional<std::string> chosen = AskPath(false, "", dialogFolder_, BoxOwner());
            if (!chosen)
                return;
            path = *chosen;
        } else {
            const int entry = menuIndex - kFirstRecentItem;
            if (entry >= 0 && entry < static_cast<int>(RecentFileNames.size()))
                path = RecentFileNames[static_cast<std::size_t>(entry)];
        }
        if (!path.empty()) {
            if (AskSaveChanges() == platform::IDCANCEL)
                return;
            if (!ReadInto(path, FileError::CannotOpen, FileError::IllegalData))
                return;
            SetFileName(path);
            image_.RefreshData();
            dialogFolder_ = FolderOf(path);
        }
    } else if (cmd == "SaveAs") {
        const std::optional<std::string> path = AskPath(true, currentFile_, dialogFolder_, BoxOwner());
        if (!path || !Write(*path))
            return;
        SetFileName(*path);
        dialogFolder_ = FolderOf(*path);
    } else if (cmd == "Save") {
        if (!Write(currentFile_))
            return;
    }
    ShowCaption();
    AddRecentFile(currentFile_);
}

} // namespace xu42
