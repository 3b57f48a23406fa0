/*
 * Adds to the general main window what depends on the model: the clone ranges, the preparation of
 * images, the switch between model types and the tree nodes that go with them. BuildWindow needs
 * the program blocks before anything else and looks for the maker switch last. Changing the model
 * type or entering maker mode builds the tree again, while a replaced image arrives as a bus event
 * and leads to RebuildTreeForImage, which removes the nodes that do not apply and refills the
 * memory-channel branch.
 */
#include "editor/app/indMain.h"

#include "core/cmcEvMan.h"
#include "core/TextFormat.h"
#include "core/TextRoutines.h"
#include "core/cmcGTex.h"
#include "core/BankTable.h"
#include "core/ImageSpan.h"
#include "editor/document/ImageTexts.h"
#include "editor/app/cuiStatusPanel.h"
#include "editor/app/cuiTree.h"
#include "editor/clone/ChannelGrid.h"
#include "editor/clone/ImagePreparation.h"
#include "editor/document/KlonraContext.h"
#include "editor/document/indEnviron.h"
#include "platform/Fatal.h"
#include "platform/MessageBoxService.h"
#include "platform/ProgramPath.h"
#include "platform/widgets/QtFont.h"
#include "platform/QtText.h"

#include <QCoreApplication>
#include <QPainter>
#include <QStatusBar>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>

namespace klonra {

namespace {

constexpr int kMessagePanelMinimum = 100;
// The lowest byte is the red one.
constexpr std::uint32_t kMakerPanelBack = 0x000080; // dark red
constexpr std::uint32_t kMakerPanelText = 0xFFFFFF;
// The About box's second word and its answer are put together only when needed.
constexpr std::size_t kCreditKeys = 31;
std::string CreditWord()
{
    return std::string("klonra") + "crew";
}
std::string CreditText()
{
    return std::string("Klonra, the OV-Z640 channel editor.\n") + "Built by the Klonra crew.";
}

} // namespace

indMain::indMain(KlonraContext& context) : cuiMain(context, "Klonra", kImageSize)
{
    // The qualified call makes plain that no further derived version can run during construction.
    indMain::InitModel();
    if (cmcEvMan* bus = context_.Bus())
        bus->AddListener(&indMain::OnEvent, this);
}

indMain::~indMain()
{
    // The bus was given a bare pointer to this object, so it must be taken back before the object
    // goes.
    if (cmcEvMan* bus = context_.Bus())
        bus->RemoveListener(&indMain::OnEvent, this);
}

void indMain::InitModel()
{
    // The base runs first, so the three values below stand whatever it sets.
    cuiMain::InitModel();
    lastCloneAddress_ = kLastCloneAddress;
    modelCode_ = kModelCode;
    extraCode_ = kExtraCode;
}

void indMain::BuildWindow(QMainWindow* form, const QList<QIcon>& treeImages, const QList<QIcon>& barImages)
{
    // Like the initial images, the program blocks come with the program: without them it does
    // not start, rather than fail in the middle of a clone write.
    if (!LoadProgramBlocks(platform::ProgramFolder()))
        platform::Fatal(blocks_.ErrorText());
    cuiMain::BuildWindow(form, treeImages, barImages);
    // Looked for after the window is built, because maker mode rebuilds the tree and adds a panel
    // to the status bar.
    if (HasMakerSwitch(QCoreApplication::arguments(), context_.Settings().MakerWord))
        openMakerMode();
}

bool indMain::LoadProgramBlocks(const std::string& folder)
{
    return blocks_.Load(folder);
}

bool indMain::HasMakerSwitch(const QStringList& arguments, const std::string& makerWord)
{
    // The maker word behind a slash, in any case; the program's own path counts as an
    // argument too.
    const QString makerSwitch = QStringLiteral("/") + platform::ToQString(makerWord).toLower();
    // The whole argument must match: for the word "abc", "/ABC" does, but "abc" and "/abcd" do
    // not.
    return std::any_of(arguments.begin(), arguments.end(),
                       [&](const QString& argument) { return argument.toLower() == makerSwitch; });
}

void indMain::openMakerMode()
{
    if (makerMode)
        return;
    // With any answer but OK, the mode, the tree and the status bar stay as they were, and the
    // next attempt asks again.
    if (ShowTitledBlock(context_, "GI_Mess_Maker_Caution", platform::MB_OKCANCEL | platform::MB_ICONWARNING) !=
        platform::IDOK)
        return;
    makerMode = true;
    BuildTree();
    makerText_ = context_.Texts().GetText("GI_StatusPanel_Maker");
    // A panel of its own after the message panel, which keeps showing the status text.
    if (statusBar_ != nullptr && makerPanel_ == nullptr) {
        makerPanel_ = new cuiStatusPanel(statusBar_, [this](QWidget* panel, QPainter& painter, const QRect& rect) {
            DrawStatusPanel(panel, painter, rect);
        });
        const QFontMetrics metrics(statusBar_->font());
        // The width of two more letters leaves the centred text some room at both sides.
        makerPanel_->setFixedWidth(metrics.horizontalAdvance(platform::ToQString(makerText_ + "XX")));
        statusBar_->addWidget(makerPanel_, 0);
        makerPanel_->show();
    }
    OnStatusBarResize();
}

QWidget* indMain::MakerPanel() const
{
    return makerPanel_.data();
}

void indMain::OnStatusBarResize()
{
    // The message panel takes what the other panels leave (the status bar's layout gives it
    // that), never less than its minimum.
    if (statusPanel_ != nullptr)
        statusPanel_->setMinimumWidth(kMessagePanelMinimum);
}

void indMain::DrawStatusPanel(QWidget* panel, QPainter& painter, const QRect& rect)
{
    // The null test is needed because makerPanel_ is itself null until maker mode opens, and a
    // null panel would then count as equal to it.
    if (panel == nullptr || panel != makerPanel_) {
        cuiMain::DrawStatusPanel(panel, painter, rect);
        return;
    }
    const QPalette palette = panel->palette();
    painter.fillRect(rect, platform::ToQColor(kMakerPanelBack, palette));
    painter.setPen(platform::ToQColor(kMakerPanelText, palette));
    painter.drawText(rect, Qt::AlignCenter, platform::ToQString(makerText_));
}

void indMain::OnAboutKeyPress(int key)
{
    const char typed = static_cast<char>(QChar(static_cast<char16_t>(key)).toLower().unicode());
    const std::string& word = context_.Settings().MakerWord;
    typedKeys_.push_back(typed);
    // Only as many keys as the word has letters are kept. With a word of four letters, "xabcd"
    // leaves "abcd", so wrong keys typed before the word do no harm.
    if (typedKeys_.size() > word.size())
        typedKeys_.erase(0, typedKeys_.size() - word.size());
    std::string lowerWord = platform::FromQString(platform::ToQString(word).toLower());
    // An empty word leaves no keys to compare and must not open the mode, hence the first test.
    if (!word.empty() && typedKeys_ == lowerWord)
        openMakerMode();

    typedCredit_.push_back(typed);
    if (typedCredit_.size() > kCreditKeys)
        typedCredit_.erase(0, typedCredit_.size() - kCreditKeys);
    const std::string credit = CreditWord();
    // The end of the typed keys is compared with the ten letters of the word: once 31 keys are
    // held, the comparison starts at position 21.
    if (typedCredit_.size() >= credit.size() &&
        typedCredit_.compare(typedCredit_.size() - credit.size(), credit.size(), credit) == 0) {
        // Cleared before the box is shown, so the word has to be typed in full again for another
        // one.
        typedCredit_.clear();
        context_.services.Boxes().Show(CreditText(), platform::ProgramFileName(),
                                       platform::MB_OK | platform::MB_ICONINFORMATION);
    }
}

void indMain::BuildTree()
{
    cuiMain::BuildTree();
    if (tree_ == nullptr || tree_->TopLevelCount() == 0)
        return;
    QTreeWidgetItem* root = tree_->TopLevel(0);
    // The model type picks the line of the entry, counted from 0. With a caption of "%s data" and
    // the line "A" the root reads "A data"; its cell text stays as it was, so FindNode still finds
    // it.
    const std::string model = context_.Texts().GetLine("GI_AppInd_Model", ModelType());
    // The root's text names where the model goes ("%s").
    root->setText(0, platform::ToQString(FormatText(platform::FromQString(root->text(0)), {model})));
}

ImageVerdict indMain::CheckNewerImage(const cmcEeprom& image)
{
    // A lockout line of 0 accepts every image. Otherwise byte 5941 decides: 6 is still accepted
    // and 7 is refused.
    const int lockout = LeadingDecimal(context_.Texts().GetLine("GI_Sys_LockoutNewerData", 0));
    return lockout != 0 && image.GetByte(5941) > 6 ? ImageVerdict::Refused : ImageVerdict::Accepted;
}

std::vector<cmcRange> indMain::CloneRanges(CloneRangeKind kind)
{
    // Both ends of a range belong to it, and each list closes with {1, 0}, which is empty because
    // its start lies above its end. SplitWrite covers the same addresses as DirectWrite but puts
    // 336 to 351 last, the 16 bytes that PreWrite lists alone. MergedWrite adds 96 to 127 and 0 to
    // 15 after the main range.
    switch (kind) {
    case CloneRangeKind::DirectWrite:
        return {{256, 7679}, {1, 0}};
    case CloneRangeKind::MergedWrite:
        return {{256, 7679}, {96, 127}, {0, 15}, {1, 0}};
    case CloneRangeKind::PreWrite:
        return {{336, 351}, {1, 0}};
    case CloneRangeKind::SplitWrite:
        return {{256, 335}, {352, 7679}, {336, 351}, {1, 0}};
    default:
        return {{0, 7679}, {1, 0}};
    }
}

void indMain::ImageLoaded(cmcEeprom& image)
{
    // The image says which model type it is for: the program follows without asking.
    ChangeModel(GetImageBit(ImageSpan(image.Data(), static_cast<std::size_t>(image.Size())), 337, 4) ? 1 : 0, false);
    // Comes after the model change, which loads the initial image that the preparation works with.
    PrepareImage(image);
}

void indMain::PrepareImage(cmcEeprom& image)
{
    // The namespace is needed to reach the free function: inside the class the plain name finds
    // the member.
    klonra::PrepareImage(image, InitialImage(), ModelType());
}

void indMain::NormalizeImage(cmcEeprom& image)
{
    // The skip is decided from maker mode, the image and the last information; the image is then
    // left as it is.
    if (GridCheckSkipped(makerMode, image, LastInformation()))
        return;
    NormalizeChannelGrid(image, InitialImage(), ModelType());
}

void indMain::ChangeModel(int modelType, bool ask)
{
    indEnviron& settings = context_.Settings();
    // With the same type nothing is loaded again and the tree keeps its nodes and selection.
    if (modelType == settings.ModelType)
        return;
    if (ask) {
        const platform::MessageBoxAnswer answer =
            ShowTitledBlock(context_, "GI_AppMess_ChangeModel", platform::MB_OKCANCEL | platform::MB_ICONWARNING);
        if (answer != platform::IDOK)
            return;
    }
    settings.ModelType = static_cast<std::uint8_t>(modelType);
    LoadInitialImage(modelType);
    // Without the question the call comes from an image being loaded, so the working image and the
    // file name must not be replaced here.
    if (ask) {
        // The new model type's own image as an untitled document.
        SetWorkingImage(InitialImage());
        MarkSaved();
        SetFileName({});
    }
    // Last, so that the tree is built with the new type and its initial image already in place.
    BuildTree();
}

void indMain::CheckWarnings(int* errors, int* warnings)
{
    cuiMain::CheckWarnings(errors, warnings);
    // Without a bus the check itself still runs, and only the two refreshes of the bank display
    // are left out.
    if (cmcEvMan* bus = context_.Bus()) {
        bus->Post(EvRebuildBankNodes, 0, 0);
        bus->Post(EvRefreshBankTitle, 0, 0);
    }
}

void indMain::OnEvent(void* data, const cmcEvent& event)
{
    auto* self = static_cast<indMain*>(data);
    if (event.type == EvImageReplaced && self->tree_ != nullptr)
        self->RebuildTreeForImage();
}

void indMain::RebuildTreeForImage()
{
    const cmcCellObj* selected = tree_->SelectedCell();
    // The text is copied because removing the node frees the cell that holds it.
    const std::string remembered = selected != nullptr ? selected->text : std::string();
    // Maker-only nodes outside maker mode, and the other model type's nodes.
    if (!makerMode)
        RemoveFlaggedNodes(0);
    // Model type 1 removes the nodes of flag 1, the other type those of flag 2.
    RemoveFlaggedNodes(ModelType() == 1 ? 1 : 2);

    // The memory-channel branch: the bank operation node and one node per bank.
    cmcGTex& table = context_.Texts();
    if (QTreeWidgetItem* top = tree_->FindNode("GI_Sheet_Memory_CH_Top")) {
        // Emptied first, so that another replaced image does not add the bank nodes a second time.
        tree_->ClearChildren(top);
        tree_->AddNode(top, table.GetLine("GI_Tree_Branch_Mch_BankOperation", 0));
        const std::string bankLine = table.GetLine("GI_Tree_Branch_Mch_Bank", 0);
        cmcEeprom& working = WorkingEeprom();
        const ImageSpan image(working.Data(), static_cast<std::size_t>(working.Size()));
        for (int bank = 0; bank < kBankCount; ++bank) {
            tree_->AddNode(top,
                           FormatText(bankLine, {std::string(ModelType() == 1 ? "Pmr" : "Lmr"), std::int64_t{bank}}));
            // The node is added with its general text, and the bank's label follows as an event
            // carrying the bank number, from 0 up.
            if (cmcEvMan* bus = context_.Bus())
                bus->PostText(EvBankNodeText, 0, bank, BankLabel(image, bank));
        }
    }
    // When the selected node went with the old nodes, the one after it is selected.
    const cmcCellObj* now = tree_->SelectedCell();
    // A different text shows that the remembered node is gone and that the view has moved to
    // another. If nothing lies below that one, itemBelow gives null and the selection stays there.
    if (now != nullptr && now->text != remembered) {
        if (QTreeWidgetItem* next = tree_->View()->itemBelow(tree_->View()->currentItem()))
            tree_->View()->setCurrentItem(next);
    }
    // Sent at the end, when the nodes and the selection are settled.
    if (cmcEvMan* bus = context_.Bus())
        bus->Send(EvRefreshBankTitle, 0, 0);
}

} // namespace klonra
