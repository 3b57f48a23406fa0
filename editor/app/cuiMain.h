#pragma once
#include "core/cmcEeprom.h"
#include "core/cmcEvent.h"
#include "core/cmcFCache.h"
#include "core/cmcRange.h"
#include "core/cmcTask.h"
#include "core/cmcTick.h"
#include "core/cmcWorkspace.h"
#include "core/datClipCh.h"
#include "core/dst_CDrv_Result.h"
#include "editor/cells/indCellHost.h"
#include "editor/clone/CloneCommandsHost.h"
#include "editor/document/CloneRangeKind.h"
#include "editor/document/ImageVerdict.h"
#include "editor/document/DocumentModel.h"
#include "editor/document/DocumentView.h"
#include "editor/document/KlonraDocument.h"
#include "editor/values/ValueEditorHost.h"

#include <QIcon>
#include <QList>
#include <QPointer>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QMainWindow>
#include <QSplitter>
#include <QStatusBar>
#include "editor/app/PrintLayout.h"
#include "editor/app/cuiStatusPanel.h"
#include "editor/sheets/cuiSheet.h"

class QPainter;
class QPrinter;

namespace klonra {

class cmcCellObj;
class Segchar;
class cuiAboutBox;
class cuiMenu;
class cuiPrintProgress;
class cuiToolBar;
class cuiTree;
class CloneCommands;
class indCloneMan;
struct KlonraContext;

// The application object of Klonra: it holds the document (KlonraDocument: the working memory
// image, its file and the file commands, to which its document operations forward) and the
// clone commands (CloneCommands, whose host it is), builds the main window into the main form
// from the text table, keeps one sheet open on the right-hand panel, prints, runs the 50 ms
// heartbeat and answers the window-level events of the bus. The model's main object derives
// from it and fills in the model's decisions through the virtual operations, which the
// document asks for as its model; the window is the document's view. GUI thread only.
class cuiMain : public cmcWorkspace,
                public indCellHost,
                public ValueEditorHost,
                public DocumentModel,
                public DocumentView,
                private CloneCommandsHost {
public:
    // A remembered sheet position: where the cursor and the scroll position were.
    struct SheetPosition {
        std::string sheetName;
        int col = 0;
        int row = 0;
        int leftCol = 0;
        int topRow = 0;
    };

    // The text table's file is the program's folder, the base name and ".OVL".
    cuiMain(KlonraContext& context, const std::string& baseName, int imageSize);
    ~cuiMain() override;
    cuiMain(const cuiMain&) = delete;
    cuiMain& operator=(const cuiMain&) = delete;

    // What the program's parts share; the main object is its workspace and its hosts.
    KlonraContext& Context() const { return context_; }

    // ---- Virtual operations; the model overrides them ----------------------------------------
    virtual void InitModel();
    virtual void BuildWindow(QMainWindow* form, const QList<QIcon>& treeImages, const QList<QIcon>& barImages);
    virtual void BuildTree();
    // The document's image checks of an offered image (clone read, file open, clone write);
    // skipSignature lets one accepted image through without the signature.
    ImageVerdict CheckImage(const cmcEeprom& image, bool checkSignature);
    ImageVerdict CheckNewerImage(const cmcEeprom& image) override;
    void ImageLoaded(cmcEeprom& image) override;
    void PrepareImage(cmcEeprom& image) override;
    void NormalizeImage(cmcEeprom& image) override;
    virtual void CheckWarnings(int* errors = nullptr, int* warnings = nullptr);
    cuiSheet* CreateSheet(QWidget* parent, const std::string& sheetName);
    virtual void LoadInitialImage(int modelType);
    // The address ranges of an operation kind; every list ends with {1, 0}.
    std::vector<cmcRange> CloneRanges(CloneRangeKind kind) override;
    virtual void OnAboutKeyPress(int key);
    virtual void OnStatusBarResize();
    // Draws the status bar's panel (the base draws the status text on its background).
    virtual void DrawStatusPanel(QWidget* panel, QPainter& painter, const QRect& rect);

    // ---- Sheets -------------------------------------------------------------------------------
    void OpenSheetByName(const std::string& sheetName) override;
    void CloseSheet() override;
    cuiSheet* CurrentSheet() const { return sheet_; }
    const std::deque<SheetPosition>& SheetPositions() const { return positions_; }

    // ---- Document state (the document's) ------------------------------------------------------
    KlonraDocument& Document() { return document_; }
    std::string FilePath() const override { return document_.FilePath(); }
    void SetFileName(const std::string& path) { document_.SetFileName(path); }
    bool IsUntitled() const override { return document_.IsUntitled(); }
    void MarkSaved() { document_.MarkSaved(); }
    void MarkModified() { document_.MarkModified(); }
    bool IsModified() override { return document_.IsModified(); }
    const std::string& Folder() const override { return document_.Folder(); }
    // The form's title: the file's name and the program's title.
    void UpdateTitle();
    void ToggleToolBar() override;

    // ---- File commands (the document's) -------------------------------------------------------
    platform::MessageBoxAnswer ConfirmSaveChanges(bool another) { return document_.ConfirmSaveChanges(another); }
    int NewFile() override { return document_.NewFile(); }
    int OpenFile() override { return document_.OpenFile(); }
    int LoadFile(std::string path) override { return document_.LoadFile(std::move(path)); }
    int SaveFileAs() override { return document_.SaveFileAs(); }
    int SaveFile(std::string path) override { return document_.SaveFile(std::move(path)); }

    // ---- Warnings, tree -----------------------------------------------------------------------
    // (Re)starts the 250 ms deferred warning check.
    void ScheduleWarningCheck() override;
    // Deletes every tree node whose cell has Flag0..Flag3 (kind 0..3).
    void RemoveFlaggedNodes(int kind);
    cuiTree* Tree() const { return tree_.get(); }
    cuiMenu* Menu() const { return menu_.get(); }
    cuiToolBar* ToolBar() const { return toolBar_.get(); }
    QMainWindow* Form() const { return form_; }
    QWidget* StatusPanel() const { return statusPanel_; }

    // ---- The cell behaviour's host -----------------------------------------------------------
    bool CurrentSheetPrintable() const override;
    void CloseMainWindow() override;
    QWidget* MainWindow() const override { return form_; }
    int EditMenuItemCount() const override;
    void* MainMenuObject() const override { return menu_.get(); }
    void OpenComPortDialog() override;
    void OpenHelpFile(const std::string& path) override;
    // The print commands: the current sheet, or every sheet of the tree, one per heartbeat.
    void PrintSheets(bool all) override;
    // The clone commands: each a chain of clone-manager operations, every step the completion
    // of the one before.
    void CloneRead() override;
    void StartCloneWrite() override;
    void CloneInfo() override;
    void ChangeModel(int modelType, bool ask) override;
    void ChannelCommand(int command, cmcCellCapsule& capsule, datCh& record, int low, int high, int bank) override;
    bool ClipboardHolds(int kind) const override { return clipboard_.IsKind(kind); }
    ImageSpan ModelInitialImage() override;
    const std::vector<std::uint8_t>& LastInformation() const override;

    // ---- Cloning ------------------------------------------------------------------------------
    // The clone commands run on the clone manager; these forward to them.
    // The clone manager's judges of every information answer and every received image; they
    // may set another result code.
    void OnInfoAnswer(dst_CDrv_Result* result);
    void OnReadAnswer(dst_CDrv_Result* result);
    indCloneMan& CloneMan() { return *cloneMan_; }
    CloneCommands& Cloning() { return *clone_; }
    // Byte n of the last information answer's data; 0 before one came.
    int InformationByte(int n) const;

    // ---- Printing -----------------------------------------------------------------------------
    // Prints the sheet of that name into the printer's open document; the number of pages.
    int PrintSheet(QPrinter& printer, const std::string& sheetName, const PrintMargins& margins);
    // The same on a painter begun on any page device; newPage starts the next page.
    int PrintSheetOn(QPainter& painter, const std::string& sheetName, const PrintMargins& margins,
                     const std::function<void()>& newPage);
    bool PrintAllActive() const { return printAll_; }
    cuiPrintProgress* PrintProgress() const;

    // ---- About box ----------------------------------------------------------------------------
    void ShowAboutBox();
    cuiAboutBox* AboutBox() const;

    // ---- Form events --------------------------------------------------------------------------
    void OnShow();
    // False refuses the close.
    bool OnCloseQuery();
    void OnClose();
    // One heartbeat (also called by tests).
    void OnTick();

    // ---- Images (the document's) --------------------------------------------------------------
    cmcEeprom& WorkingEeprom() override { return document_.Working(); }
    cmcEeprom& InitialImage() { return document_.Initial(); }
    int ImageSize() const { return document_.ImageSize(); }
    int ModelCode() const override { return modelCode_; }
    int ExtraCode() const override { return extraCode_; }
    // The model's 8-byte maker signature at image bytes 256-263.
    std::string MakerSignature() const override { return {}; }
    bool makerMode = false;
    std::uint8_t skipSignature = 0;
    datClipCh& Clipboard() { return clipboard_; }
    // ValueEditorHost: the value editors' windows and lists.
    cmcFCache& LayoutCache() override { return layoutCache_; }
    cmcGTex& Texts() override;
    void OpenPopupList(const cmcCellCapsule& capsule, std::string_view listName, int listCellId,
                       int initialIndex) override;
    void OpenBitFieldEditor(const cmcCellCapsule& capsule, int pattern, int first, int last, int mode) override;
    const Segchar& DisplayCharacter() override;
    void OpenDisplayTextEditor(const cmcCellCapsule& capsule, std::span<const std::uint8_t> text, bool selectAll,
                               int fieldLength, const std::uint8_t* userGlyphs) override;
    void OpenCharacterEditor(const cmcCellCapsule& capsule, std::uint16_t glyph) override;
    void PostEvent(int type) override;

    // cmcWorkspace.
    std::uint8_t* WorkingImage() override { return document_.Working().Data(); }
    int ModelType() const override;

    // The status text and colours (EvStatusMessage).
    const std::string& StatusText() const { return statusText_; }

protected:
    static void OnMainEvent(void* data, const cmcEvent& event);
    // The clone manager and the clone commands, which answer to this object.
    void SetUpCloning();
    // CloneCommandsHost: the model's program blocks when its write goes in phases; none in the
    // base form, which writes at once.
    const ProgramBlocks* PhasedWriteBlocks() const override { return nullptr; }
    // Replaces the working image with another of the same size; its storage never moves, as
    // the record code holds on to it.
    void SetWorkingImage(const cmcEeprom& image) { document_.SetWorkingImage(image); }
    // DocumentView.
    void TitleChanged() override { UpdateTitle(); }
    void ShowBusy(bool busy) override;
    // One sheet of a print-all job; ends the job after the last node of the tree.
    void PrintAllStep();
    // Ends printing: the form is enabled and focused again, the progress window goes.
    void EndPrinting();

    KlonraContext& context_;
    KlonraDocument document_;
    int modelCode_ = 0;
    int extraCode_ = 0;
    QPointer<QMainWindow> form_;
    QList<QIcon> treeImages_;
    QList<QIcon> barImages_;
    // The widgets belong to the form, which may go first.
    QPointer<QWidget> treePanel_;
    QPointer<QWidget> sheetPanel_;
    QPointer<QSplitter> splitter_;
    bool sheetHadFocus_ = false;
    QPointer<QStatusBar> statusBar_;
    QPointer<cuiStatusPanel> statusPanel_;
    std::uint32_t statusTextColor_ = 0x80000008; // clWindowText
    std::uint32_t statusBackColor_ = 0x8000000F; // clBtnFace
    std::string statusText_;
    std::unique_ptr<cuiMenu> menu_;
    std::unique_ptr<cuiTree> tree_;
    std::unique_ptr<cuiToolBar> toolBar_;
    QPointer<cuiSheet> sheet_; // a child of the sheet panel
    std::deque<SheetPosition> positions_;
    std::optional<cmcTick> deferredCheck_;
    datClipCh clipboard_;
    std::unique_ptr<indCloneMan> cloneMan_;
    std::unique_ptr<CloneCommands> clone_;
    QPointer<cuiAboutBox> about_;
    // Printing: the printer lives from the first print command on, so its set-up is kept;
    // the painter is the open document.
    bool pagePrinted_ = false;
    bool printCancel_ = false;
    bool printAll_ = false;
    PrintMargins printMargins_;
    int printNode_ = 0;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> printPainter_;
    QPointer<cuiPrintProgress> printProgress_;
    cmcTask heartbeat_;
    cmcFCache layoutCache_;
    std::unique_ptr<Segchar> displayCharacter_; // of every display text, read from the text table at start

private:
    // The rest of CloneCommandsHost (the model and window operations above serve it too), in
    // cuiMainClone.cpp.
    bool KeepChangesBeforeRead() override;
    void TakeReadImage(const cmcEeprom& image) override;
    bool InMakerMode() const override { return makerMode; }
    ImageVerdict JudgeOfferedImage(const cmcEeprom& image, bool checkSignature) override;
    int CountCellErrors() override;
    void ShowRadioInformation() override;
};

} // namespace klonra
