#pragma once
#include "core/cmcEeprom.h"
#include "editor/document/ImageVerdict.h"
#include "platform/MessageBoxService.h"

#include <string>

class QPrinter;
class QWidget;

namespace klonra {

class DocumentModel;
class DocumentView;
struct KlonraContext;

// Klonra's document: the working image with the model's initial image and the image last
// saved or read, its clone file and folder, whether it was modified, and the file commands
// with their questions. It asks through the context's services (boxes, file and printer
// dialogs), takes the model's decisions from the model and tells the view what changed.
// The working image's storage never moves: record code holds on to it. GUI thread only.
class KlonraDocument {
public:
    // The context, the model and the view must outlive the document; none is used before the
    // first command.
    KlonraDocument(const KlonraContext& context, DocumentModel& model, DocumentView& view, int imageSize);
    KlonraDocument(const KlonraDocument&) = delete;
    KlonraDocument& operator=(const KlonraDocument&) = delete;

    // ---- Images -------------------------------------------------------------------------------
    cmcEeprom& Working() { return working_; }
    cmcEeprom& Initial() { return initial_; }
    int ImageSize() const { return imageSize_; }
    // Copies an image of the working image's size into it; fatal for another size.
    void SetWorkingImage(const cmcEeprom& image);
    // The identity bytes (0-2 and 264) and, when checked, the model's maker signature.
    ImageVerdict CheckImage(const cmcEeprom& image, bool checkSignature) const;
    // The initial image of a model type, from the file the text table names beside the
    // program; fatal when it cannot be read, as the program cannot work without it.
    void LoadInitialImage(int modelType);
    std::string InitialImagePath(int modelType) const;
    // Clone files of this program carry map revision 2.
    static bool AcceptMapRevision(void* data, int revision);

    // ---- State --------------------------------------------------------------------------------
    // The file name, or when untitled the document folder followed by "/Untitled".
    std::string FilePath() const;
    // The file path's last part, without its folder.
    std::string FileName() const;
    void SetFileName(const std::string& path);
    bool IsUntitled() const { return fileName_.empty(); }
    // Where the file dialogs start: the folder of the last file opened or saved.
    const std::string& Folder() const { return folder_; }
    void SetFolder(const std::string& folder) { folder_ = folder; }
    // The working image becomes the saved one.
    void MarkSaved();
    void MarkModified();
    // The modified flag, set first when the working image differs from the saved one.
    bool IsModified();

    // ---- File commands ------------------------------------------------------------------------
    // Every command first ends an edit still open in a cell (EvEndEditing).
    // IDYES (saved, or nothing to ask), IDNO or IDCANCEL (also when the save failed). another:
    // the file about to be opened is the one open, so a Yes saves under another name.
    platform::MessageBoxAnswer ConfirmSaveChanges(bool another);
    // The initial image as an untitled document. Always 1, done or cancelled: no caller looks.
    int NewFile();
    // The open dialog, then LoadFile; 1 when the dialog was cancelled.
    int OpenFile();
    // 0 when the file became the document; 1 when the save-changes question was cancelled
    // (as for cmcQclFile::kFileOpen); else the cmcQclFile::Result that refused the file, whose
    // box has been shown. A refused file changes nothing. The path is a copy: a save before
    // the load may change the list it was taken from.
    int LoadFile(std::string path);
    // The save dialog, then SaveFile; 1 when the dialog was cancelled.
    int SaveFileAs();
    // The prepared working image into the file; 0 when saved, 1 when not (the box has said
    // why, and the document stays as it was).
    int SaveFile(std::string path);

    // ---- Print questions ----------------------------------------------------------------------
    // Whether there is something to print on; when not, the box that says so has been shown.
    bool CheckPrinter();
    // The printer set-up dialog over the owner (may be none); false when cancelled.
    bool SetUpPrinter(QPrinter& printer, QWidget* owner);

private:
    void EndEditing();

    const KlonraContext& context_;
    DocumentModel& model_;
    DocumentView& view_;
    const int imageSize_;
    cmcEeprom working_;
    cmcEeprom initial_;
    cmcEeprom saved_;
    std::string folder_;
    std::string fileName_;
    bool modified_ = false;
};

} // namespace klonra
