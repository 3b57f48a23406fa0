/*
 * Ties the text table, the document, the menu, the tool bar, the tree and one open sheet into a
 * running main window. Construction claims the free roles in the shared context, opens the text
 * table before anything reads it and subscribes to the bus; BuildWindow then fills the given form,
 * and from there a tree selection executes its cell. The heartbeat acts when no sheet is open,
 * runs delayed warning checks and steps a print-all job. OnClose drops the parts that hang on the
 * form, so the destructor and the event handlers must cope with null pointers.
 */
#include "editor/app/cuiMain.h"

#include "core/cmcCellCapsule.h"
#include "core/cmcCellObj.h"
#include "core/cmcEvMan.h"
#include "core/cmcGTex.h"
#include "core/datCh.h"
#include "core/TextRoutines.h"
#include "editor/document/KlonraContext.h"
#include "editor/app/cuiAboutBox.h"
#include "editor/app/cuiComPortDialog.h"
#include "editor/sheets/cuiMenu.h"
#include "editor/app/cuiPrintProgress.h"
#include "editor/app/cuiStatusPanel.h"
#include "editor/app/cuiToolBar.h"
#include "editor/app/cuiTree.h"
#include "editor/document/indEnviron.h"
#include "editor/app/iuiTree.h"
#include "editor/cells/indActiveCell.h"
#include "editor/channels/ChannelCommands.h"
#include "editor/clone/CloneCommands.h"
#include "editor/clone/indCloneMan.h"
#include "editor/segments/Segchar.h"
#include "editor/sheets/SheetName.h"
#include "editor/sheets/cuiFlector.h"
#include "editor/values/cuiFBitsR.h"
#include "editor/sheets/cuiSheet.h"
#include "editor/sheets/iuiSh_ChBank.h"
#include "editor/sheets/iuiSh_Common.h"
#include "platform/Fatal.h"
#include "platform/ProgramPath.h"
#include "platform/widgets/QtFont.h"
#include "platform/widgets/QtImageList.h"
#include "platform/QtText.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QDir>
#include <QFrame>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace klonra {

namespace {

// The smallest image size BuildWindow goes on with; anything below it ends in Fatal before the
// form is shown.
constexpr int kSelfCheckMinimum = 6086;
constexpr int kSplitterMinimum = 8;
constexpr std::uint32_t kWarningCheckDelayMs = 250;

QFrame* NewPanel(QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    return panel;
}

} // namespace

cuiMain::cuiMain(KlonraContext& context, const std::string& baseName, int imageSize)
    : context_(context), document_(context, *this, *this, imageSize)
{
    // Each role is taken only when it is vacant, so a host set in the context beforehand stays.
    // The destructor likewise gives back only the roles that still point here.
    if (context_.workspace == nullptr)
        context_.workspace = this;
    if (context_.cellHost == nullptr)
        context_.cellHost = this;
    if (context_.valueHost == nullptr)
        context_.valueHost = this;
    context_.Texts().OpenFile(platform::ProgramFolder() + "/" + baseName + ".OVL");
    // The display character reads its segments here: the first lookup of the text table, so a
    // missing or broken table ends the start at once.
    displayCharacter_ = std::make_unique<Segchar>(context_.Texts());
    document_.SetFolder(platform::PathFromQString(QDir::currentPath()));
    heartbeat_.SetCallback([this](void*, cmcTask*) { OnTick(); }, this);
    if (cmcEvMan* bus = context_.Bus())
        bus->AddListener(&cuiMain::OnMainEvent, this);
    // A virtual call in a constructor cannot reach an override of a derived class, and the
    // qualified name says so: only the codes of this class are reset here.
    cuiMain::InitModel();
    SetUpCloning();
}

cuiMain::~cuiMain()
{
    if (context_.workspace == this)
        context_.workspace = nullptr;
    if (context_.cellHost == this)
        context_.cellHost = nullptr;
    if (context_.valueHost == this)
        context_.valueHost = nullptr;
    // The heartbeat and the bus are cut off first, so that neither can call into an object whose
    // parts are being freed below.
    heartbeat_.Stop();
    if (cmcEvMan* bus = context_.Bus())
        bus->RemoveListener(&cuiMain::OnMainEvent, this);
    if (about_ != nullptr)
        delete about_.data();
    // An active painter has to end while its printer still exists; printer_ is a member and goes
    // only after this body.
    if (printPainter_ != nullptr && printPainter_->isActive())
        printPainter_->end();
    printPainter_.reset();
    delete printProgress_.data();
    cloneMan_.reset();
    cuiSheet::Dispose(sheet_.data());
    tree_.reset();
    toolBar_.reset();
    menu_.reset();
}

int cuiMain::ModelType() const
{
    return context_.settings != nullptr ? context_.settings->ModelType : 0;
}

void cuiMain::InitModel()
{
    modelCode_ = 0;
    extraCode_ = 0;
}

// ---- Window ---------------------------------------------------------------------------------

void cuiMain::BuildWindow(QMainWindow* form, const QList<QIcon>& treeImages, const QList<QIcon>& barImages)
{
    indEnviron& settings = context_.Settings();
    // The correction is written into the settings themselves, so later answers of ModelType()
    // agree with the initial image loaded next.
    if (settings.ModelType != 0 && settings.ModelType != 1)
        settings.ModelType = 0;
    LoadInitialImage(settings.ModelType);
    // The working image starts as the initial one and is marked saved only after it is set, so the
    // starting content is what counts as saved.
    SetWorkingImage(InitialImage());
    MarkSaved();
    CloseSheet();

    form_ = form;
    cloneMan_->SetMainForm(form);
    treeImages_ = treeImages;
    barImages_ = barImages;

    menu_ = std::make_unique<cuiMenu>(form, form->menuBar(), context_, "GI_Menu_Main");
    menu_->Build();
    toolBar_ = std::make_unique<cuiToolBar>(form, context_, "GI_ToolBar_Main", barImages_);
    toolBar_->Build();
    toolBar_->SetVisible(settings.Toolbar == 1);
    // Sent once both the menu and the tool bar are built, because OnMainEvent turns it into one
    // refresh event for each of them.
    if (cmcEvMan* bus = context_.Bus())
        bus->Send(EvRefreshMenusAndBar, 0, 0);

    splitter_ = new QSplitter(Qt::Horizontal, form);
    splitter_->setHandleWidth(3);
    splitter_->setChildrenCollapsible(false);
    splitter_->setOpaqueResize(true);
    treePanel_ = NewPanel(splitter_);
    treePanel_->setMinimumWidth(kSplitterMinimum);
    sheetPanel_ = NewPanel(splitter_);
    splitter_->addWidget(treePanel_);
    splitter_->addWidget(sheetPanel_);
    // With stretch 0 for the tree and 1 for the sheet, width gained by resizing the window goes to
    // the sheet.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    form->setCentralWidget(splitter_);

    BuildTree();
    // A stored width of 200 in a form 800 wide gives 200 and 600. A stored 0 becomes 8, and a form
    // narrower than the tree still leaves the sheet a width of 1.
    const int treeWidth = settings.SplitterV > kSplitterMinimum ? settings.SplitterV : kSplitterMinimum;
    splitter_->setSizes({treeWidth, std::max(form->width() - treeWidth, 1)});

    statusBar_ = form->statusBar();
    statusBar_->setSizeGripEnabled(true);
    // Drawing goes through the virtual operation, so a derived model can replace it without
    // touching the panel.
    statusPanel_ = new cuiStatusPanel(statusBar_, [this](QWidget* panel, QPainter& painter, const QRect& rect) {
        DrawStatusPanel(panel, painter, rect);
    });
    statusBar_->addWidget(statusPanel_, 1);
    statusBar_->setVisible(true);
    OnStatusBarResize();

    if (ImageSize() < kSelfCheckMinimum)
        platform::Fatal("Self Check Error.\nEEPROM Map is too large.");
    // Started last, when the tree, the sheet panel and the status bar that a tick may reach exist.
    heartbeat_.SetInterval(50);
    form->show();
}

void cuiMain::BuildTree()
{
    // The old tree goes even when there is no panel for a new one; code that uses tree_ therefore
    // tests it for null.
    tree_.reset();
    if (treePanel_ == nullptr)
        return;
    tree_ = std::make_unique<iuiTree>(treePanel_, context_, "GI_Tree_Main", treeImages_);
    // Kept hidden until the nodes are built and marked, so the intermediate states are not seen.
    tree_->SetVisible(false);
    tree_->Build();
    tree_->onExpandCollapse = [this] { CheckWarnings(); };
    tree_->onParentClosing = [this] { tree_.reset(); };
    tree_->SetChangeDelay(LeadingDecimal(context_.Texts().GetText("GI_Sys_TreeChangeDelay")));
    tree_->onChange = [this] {
        cmcCellObj* cell = tree_ != nullptr ? tree_->SelectedCell() : nullptr;
        if (cell == nullptr)
            return;
        // Selecting the node of the sheet already open does nothing, which keeps its cursor and
        // scroll position instead of building it again.
        if (sheet_ != nullptr && sheet_->SheetName() == cell->text)
            return;
        indActiveCell::ExecuteCell(context_, *cell, cmcCellCapsule::kExecute, form_);
    };
    CheckWarnings();
    // Has to come before SelectFirst: with a sheet left open, the name test in onChange could skip
    // executing the first node's cell.
    CloseSheet();
    tree_->SetVisible(true);
    // OnMainEvent answers this by scheduling another warning check, besides the one made just
    // above.
    if (cmcEvMan* bus = context_.Bus())
        bus->Send(EvImageReplaced, 0, 0);
    tree_->SelectFirst();
}

void cuiMain::OnStatusBarResize() {}

void cuiMain::DrawStatusPanel(QWidget* panel, QPainter& painter, const QRect& rect)
{
    if (panel != statusPanel_)
        return;
    const QPalette palette = panel->palette();
    painter.fillRect(rect, platform::ToQColor(statusBackColor_, palette));
    painter.setPen(platform::ToQColor(statusTextColor_, palette));
    const int textHeight = painter.fontMetrics().height();
    // drawText takes the baseline, not the top edge, hence the added ascent. In a rectangle 20
    // high at top 0, text 14 high with an ascent of 11 is drawn at 3 + 11 = 14.
    painter.drawText(rect.left(), rect.top() + (rect.height() - textHeight) / 2 + painter.fontMetrics().ascent(),
                     platform::ToQString(statusText_));
}

void cuiMain::OnAboutKeyPress(int) {}

void cuiMain::ShowAboutBox()
{
    // about_ turns null by itself when the box is deleted, so a second request is ignored only
    // while a box is open.
    if (about_ != nullptr)
        return;
    about_ = new cuiAboutBox(form_, context_.Texts(), [this](int key) { OnAboutKeyPress(key); });
}

cuiAboutBox* cuiMain::AboutBox() const
{
    return about_.data();
}

// ---- Images ---------------------------------------------------------------------------------

ImageVerdict cuiMain::CheckImage(const cmcEeprom& image, bool checkSignature)
{
    // The signature is examined only when the caller asks for it and no skip is pending. An
    // accepted image uses the skip up, even if the caller did not ask; a refused one leaves it for
    // the next try.
    const ImageVerdict verdict = document_.CheckImage(image, checkSignature && skipSignature == 0);
    if (verdict == ImageVerdict::Accepted)
        skipSignature = 0;
    return verdict;
}

ImageVerdict cuiMain::CheckNewerImage(const cmcEeprom&)
{
    return ImageVerdict::Accepted;
}

void cuiMain::ImageLoaded(cmcEeprom&) {}
void cuiMain::PrepareImage(cmcEeprom&) {}
void cuiMain::NormalizeImage(cmcEeprom&) {}

std::vector<cmcRange> cuiMain::CloneRanges(CloneRangeKind)
{
    return {{0, 7679}, {1, 0}};
}

void cuiMain::LoadInitialImage(int modelType)
{
    document_.LoadInitialImage(modelType);
}

// ---- Warnings -------------------------------------------------------------------------------

void cuiMain::CheckWarnings(int* errors, int* warnings)
{
    // Cleared before the tree is tested, so a caller gets 0 and not an old value when there is no
    // tree. Both pointers may be null.
    if (errors != nullptr)
        *errors = 0;
    if (warnings != nullptr)
        *warnings = 0;
    if (tree_ == nullptr)
        return;
    std::vector<std::string> errorList;
    std::vector<std::string> warningList;
    cmcCellObj cell;
    bool lastHasText = false;
    for (int n = 0;; ++n) {
        const std::string line = context_.Texts().GetLine("GI_WarningCheckList", n);
        // Only a line beginning with '#' ends the loop. An empty line is still parsed and run, so
        // the list in the text table needs that end mark.
        if (!line.empty() && line[0] == '#')
            break;
        cell.Parse(line, nullptr, nullptr, false);
        // A new capsule for each line keeps the flags of one check from reaching the next; the
        // cell itself is reused and parsed afresh.
        cmcCellCapsule capsule;
        capsule.owner = form_;
        capsule.cell = &cell;
        indActiveCell::cellBehaviour(&context_, capsule, 0);
        // An error outranks a warning: a cell that sets both flags is listed and counted as an
        // error only.
        if ((capsule.flags & cmcCellCapsule::kError) != 0) {
            errorList.push_back(cell.text);
            if (errors != nullptr)
                ++*errors;
        } else if ((capsule.flags & cmcCellCapsule::kWarning) != 0) {
            warningList.push_back(cell.text);
            if (warnings != nullptr)
                ++*warnings;
        }
        // Overwritten on each pass, so the test after the loop sees the last line alone. With no
        // lines it stays false and the tree's marks are left as they are.
        lastHasText = !cell.text.empty();
    }
    if (!lastHasText)
        return;
    // Every top-level subtree is cleared, not only the first: marks are set on all of them.
    for (int i = 0; i < tree_->TopLevelCount(); ++i)
        tree_->ClearMarks(tree_->TopLevel(i));
    for (int i = tree_->TopLevelCount() - 1; i >= 0; --i) {
        // Errors are marked after warnings, so a node named in both lists gets the error overlay
        // last.
        tree_->Mark(tree_->TopLevel(i), warningList, cuiTree::kWarningOverlay);
        tree_->Mark(tree_->TopLevel(i), errorList, cuiTree::kErrorOverlay);
    }
}

void cuiMain::ScheduleWarningCheck()
{
    // Each request starts the 250 ms again, so a burst of changes ends in a single check. OnTick
    // runs it at the first heartbeat after the time is up.
    if (!deferredCheck_)
        deferredCheck_.emplace();
    deferredCheck_->Start(kWarningCheckDelayMs);
}

void cuiMain::RemoveFlaggedNodes(int kind)
{
    if (tree_ == nullptr || kind < 0 || kind > 3)
        return;
    // The range test above keeps the shift within the four flags: kind 2 gives the bit two places
    // above kFlag0.
    const auto flag = static_cast<std::uint8_t>(cmcCellObj::kFlag0 << kind);
    // The search begins anew after each removal, because deleting an item deletes its children too
    // and a list of nodes taken earlier could point to them.
    for (;;) {
        QTreeWidgetItem* found = nullptr;
        for (QTreeWidgetItem* node : tree_->Nodes()) {
            if (const cmcCellObj* cell = cuiTree::CellOf(node); cell != nullptr && cell->HasCellFlag(flag)) {
                found = node;
                break;
            }
        }
        if (found == nullptr)
            return;
        tree_->RemoveNode(found);
    }
}

// ---- Sheets ---------------------------------------------------------------------------------

cuiSheet* cuiMain::CreateSheet(QWidget* parent, const std::string& sheetName)
{
    // The kind picks the class and an unknown kind gets the plain cuiSheet, so a sheet always
    // results.
    const SheetName parsed = ParseSheetName(sheetName);
    auto images = std::make_shared<platform::QtImageList>(treeImages_);
    cuiSheet* sheet = nullptr;
    if (parsed.kind == "St_ChBank")
        sheet = new iuiSh_ChBank(parent, nullptr, 0, 0, Context(), parsed.name, std::move(images));
    else if (parsed.kind == "St_Common")
        sheet = new iuiSh_Common(parent, nullptr, 0, 0, Context(), parsed.name, std::move(images));
    else
        sheet = new cuiSheet(parent, nullptr, 0, 0, Context(), parsed.name, std::move(images));
    // The sheet keeps the whole name, not just the parsed part; the remembered positions and the
    // tree's onChange compare against it.
    sheet->SetSheetName(sheetName);
    sheet->SetArguments(parsed.arguments);
    return sheet;
}

void cuiMain::OpenSheetByName(const std::string& sheetName)
{
    // Closing comes first because it records the old sheet's position and sets sheetHadFocus_,
    // both of which are read below. It happens even when there is no panel to open a sheet on.
    CloseSheet();
    if (sheetPanel_ == nullptr)
        return;
    sheet_ = CreateSheet(sheetPanel_, sheetName);
    const auto remembered = std::find_if(positions_.begin(), positions_.end(),
                                         [&](const SheetPosition& p) { return p.sheetName == sheet_->SheetName(); });
    // Handed over before Build, which creates the sheet from it; a name not seen before keeps the
    // sheet's own start.
    if (remembered != positions_.end())
        sheet_->SetStartPosition(remembered->col, remembered->row, remembered->leftCol, remembered->topRow);
    sheet_->Build();
    // The grid takes the focus only if the tree did not have it when the last sheet closed, so
    // moving through the tree by keyboard is not interrupted.
    if (sheetHadFocus_ && sheet_->GridEnabled())
        sheet_->FocusGrid();
    else if (tree_ != nullptr)
        tree_->View()->setFocus();
}

void cuiMain::CloseSheet()
{
    if (sheet_ == nullptr)
        return;
    // Without a grid there is no cursor or scroll position to remember.
    if (sheet_->Grid() != nullptr) {
        positions_.push_front({sheet_->SheetName(), sheet_->Col(), sheet_->Row(), sheet_->LeftCol(), sheet_->TopRow()});
        // The search skips the entry just added, so one entry per name remains, newest first.
        // Closing A with B, A remembered gives A, B, A and then A, B.
        const auto older = std::find_if(positions_.begin() + 1, positions_.end(), [this](const SheetPosition& p) {
            return p.sheetName == positions_.front().sheetName;
        });
        if (older != positions_.end())
            positions_.erase(older);
    }
    // Anything but the tree's view counts as focus on the sheet, and so does a missing tree or
    // form.
    sheetHadFocus_ = tree_ == nullptr || form_ == nullptr || QApplication::focusWidget() != tree_->View();
    // A cell of the sheet may be what closes it: then it goes once the cell is done.
    cuiSheet::Dispose(sheet_.data());
    // Cleared at once, since the disposal may be put off and a sheet on its way out must no longer
    // count as the current one.
    sheet_ = nullptr;
}

// ---- Document state -------------------------------------------------------------------------

void cuiMain::UpdateTitle()
{
    const QString title = platform::PathToQString(document_.FileName()) +
                          platform::ToQString(" - " + context_.Texts().GetText("GI_Sys_AppTitle"));
    if (form_ != nullptr)
        form_->setWindowTitle(title);
}

void cuiMain::ShowBusy(bool busy)
{
    // Qt stacks override cursors, so each call with true needs exactly one with false after it.
    if (busy)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QApplication::restoreOverrideCursor();
}

void cuiMain::ToggleToolBar()
{
    indEnviron& settings = context_.Settings();
    // Any stored value other than 1 counts as hidden and becomes 1, matching the test BuildWindow
    // uses.
    settings.Toolbar = settings.Toolbar == 1 ? 0 : 1;
    if (toolBar_ != nullptr)
        toolBar_->SetVisible(settings.Toolbar == 1);
}

// ---- The cell behaviour's host ---------------------------------------------------------------

bool cuiMain::CurrentSheetPrintable() const
{
    return sheet_ != nullptr && sheet_->IsPrintable();
}

void cuiMain::CloseMainWindow()
{
    if (form_ != nullptr)
        form_->close();
}

int cuiMain::EditMenuItemCount() const
{
    QAction* item = menu_ != nullptr ? menu_->FindItem(CL_Menu_Edit_Top) : nullptr;
    // -1 means there is no such menu item, while 0 means an item without entries.
    if (item == nullptr)
        return -1;
    return item->menu() != nullptr ? static_cast<int>(item->menu()->actions().size()) : 0;
}

ImageSpan cuiMain::ModelInitialImage()
{
    cmcEeprom& initial = InitialImage();
    // The span points into the document's own initial image; nothing is copied, so a write through
    // it would change that image.
    return ImageSpan(initial.Data(), static_cast<std::size_t>(initial.Size()));
}

void cuiMain::OpenComPortDialog()
{
    cuiComPortDialog::Open(form_, context_);
}

void cuiMain::OpenHelpFile(const std::string& path)
{
    context_.services.OpenDocument(path);
}

cmcGTex& cuiMain::Texts()
{
    return context_.Texts();
}

void cuiMain::OpenPopupList(const cmcCellCapsule& capsule, std::string_view listName, int listCellId, int initialIndex)
{
    // The window goes by itself once a choice is made or it is left.
    new cuiFlector(capsule, listCellId, initialIndex, Context(), std::string(listName));
}

void cuiMain::OpenBitFieldEditor(const cmcCellCapsule& capsule, int pattern, int first, int last, int mode)
{
    // The cell's dialog mode is the labels' mode; set bits show as drawn check marks.
    constexpr std::uint8_t kCheckMarks = 1;
    cuiFBitsR::Open(capsule, Context(), &indActiveCell::cellBehaviour, &Context(), pattern, first, last,
                    static_cast<std::uint8_t>(mode), kCheckMarks);
}

void cuiMain::PostEvent(int type)
{
    if (cmcEvMan* bus = context_.Bus())
        bus->Post(static_cast<std::uint8_t>(type), 0, 0);
}

void cuiMain::ChangeModel(int, bool) {}

void cuiMain::ChannelCommand(int command, cmcCellCapsule& capsule, datCh& record, int low, int high, int bank)
{
    // Built for this one command, over the current images. The clipboard is a member of the main
    // object, so ClipboardHolds can still answer once the command has finished.
    ChannelCommands commands(context_,
                             ImageSpan(WorkingEeprom().Data(), static_cast<std::size_t>(WorkingEeprom().Size())),
                             ModelInitialImage(), clipboard_);
    commands.Run(command, capsule, record, low, high, bank);
}

// ---- Heartbeat and events -------------------------------------------------------------------

void cuiMain::OnTick()
{
    // With no sheet open, the selected cell is executed again; a window without a tree goes back
    // to the sheet closed last. The visibility test keeps this from happening before the form is
    // shown.
    if (sheet_ == nullptr && form_ != nullptr && form_->isVisible()) {
        if (tree_ != nullptr) {
            if (cmcCellObj* cell = tree_->SelectedCell())
                indActiveCell::ExecuteCell(context_, *cell, cmcCellCapsule::kExecute, form_);
        } else if (!positions_.empty()) {
            OpenSheetByName(positions_.front().sheetName);
        }
    }
    if (deferredCheck_ && deferredCheck_->Remaining() == 0) {
        // Reset before the check runs, so a new request made during the check starts its own wait
        // and is not wiped out.
        deferredCheck_.reset();
        CheckWarnings();
    }
    // One step per heartbeat lets the window go on handling events between sheets.
    if (printAll_)
        PrintAllStep();
}

void cuiMain::OnMainEvent(void* data, const cmcEvent& event)
{
    // The bus takes a plain function, so the object travels as the data pointer given to
    // AddListener.
    auto* self = static_cast<cuiMain*>(data);
    cmcEvMan* bus = self->context_.Bus();
    switch (event.type) {
    case EvRefreshMenusAndBar:
        if (bus != nullptr) {
            bus->Send(EvRefreshMenuItems, 0, 0);
            bus->Send(EvRefreshToolBar, 0, 0);
        }
        break;
    case EvStatusMessage:
        // The event's pointer field carries the text colour as a number and its integer field the
        // background. Both become real colours only in DrawStatusPanel, with the palette of that
        // moment.
        self->statusTextColor_ = static_cast<std::uint32_t>(event.pointer);
        self->statusBackColor_ = static_cast<std::uint32_t>(event.integer);
        self->statusText_ = std::string(event.Text());
        if (self->statusBar_ != nullptr)
            self->statusBar_->update();
        if (self->statusPanel_ != nullptr)
            self->statusPanel_->update();
        break;
    case EvShowAbout:
        self->ShowAboutBox();
        break;
    case EvImageReplaced:
        // Marks and bank images follow the new image.
        self->ScheduleWarningCheck();
        break;
    case EvInsertChannel:
    case EvDeleteChannel: {
        const ImageSpan working(self->WorkingEeprom().Data(), static_cast<std::size_t>(self->WorkingEeprom().Size()));
        const ImageSpan initial = self->ModelInitialImage();
        // Model type 1 selects kKindMchPmr; every other value, including the 0 given when there
        // are no settings, selects kKindMchLmr.
        const int kind = self->ModelType() == 1 ? datCh::kKindMchPmr : datCh::kKindMchLmr;
        const int bank = static_cast<int>(event.pointer);
        const int channel = static_cast<int>(event.integer);
        if (event.type == EvInsertChannel)
            ChannelCommands::InsertChannel(bus, working, initial, kind, bank, channel);
        else
            ChannelCommands::DeleteChannel(bus, working, initial, kind, bank, channel);
        break;
    }
    default:
        break;
    }
}

// ---- Form events ----------------------------------------------------------------------------

void cuiMain::OnShow()
{
    UpdateTitle();
}

bool cuiMain::OnCloseQuery()
{
    if (form_ == nullptr)
        return true;
    // The form is disabled while the About box is open, for one, and must not close underneath it.
    if (!form_->isEnabled())
        return false;
    // Asked before the settings are touched, so a cancelled close leaves the stored placement as
    // it was.
    if (ConfirmSaveChanges(false) == platform::IDCANCEL)
        return false;
    indEnviron& settings = context_.Settings();
    // The frame's position with the client size: what the form is moved and sized to at start.
    const bool normal =
        (form_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) == 0;
    // normalGeometry() is the client area: moved by the frame's offset, as the form's start
    // position is the frame's.
    const QPoint frame = form_->pos() - form_->geometry().topLeft();
    // With the frame at (100, 100) and the client area at (108, 131) the offset is (-8, -31), so a
    // normal client position of (58, 81) is stored as (50, 50).
    const QRect placement = normal ? QRect(form_->pos(), form_->size()) : form_->normalGeometry().translated(frame);
    // An invalid rectangle leaves the previous placement and the splitter width in the settings.
    if (placement.isValid()) {
        settings.Left = placement.x();
        settings.Top = placement.y();
        settings.Width = placement.width();
        settings.Height = placement.height();
        if (treePanel_ != nullptr)
            settings.SplitterV = treePanel_->width();
    }
    return true;
}

void cuiMain::OnClose()
{
    heartbeat_.SetInterval(-1);
    // Disposed of directly, not through CloseSheet, so the position is not remembered at this
    // point.
    cuiSheet::Dispose(sheet_.data());
    tree_.reset();
    // The menu and the tool bar are the form's too: nothing may reach them once it is gone.
    toolBar_.reset();
    menu_.reset();
    // From here on the title update, the close command and the sheet part of OnTick find no form
    // and do nothing.
    form_ = nullptr;
}

} // namespace klonra
