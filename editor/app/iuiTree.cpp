/*
 * Keeps the bank nodes of the tree in step with the working image by listening on the event bus
 * from construction to destruction. OnEvent turns one event into a pass over bank images and
 * another into a new caption for a single bank. Both passes walk the list FirstSubtree gathers and
 * recognise bank nodes by parsing the sheet name in each node's cell, so no separate map from bank
 * to node has to be maintained.
 */
#include "editor/app/iuiTree.h"

#include "core/BankTable.h"
#include "core/TextRoutines.h"
#include "core/cmcEvMan.h"
#include "core/cmcWorkspace.h"
#include "editor/document/KlonraContext.h"
#include "editor/sheets/SheetName.h"
#include "platform/QtText.h"

#include <charconv>
#include <cstring>

namespace klonra {

namespace {

constexpr int kBankImage = 4; // images 4 to 7: + 2 when the bank's flag is set, + 1 with channels

std::string Trimmed(std::string text)
{
    return TrimBlanks(text);
}

// Reads the leading decimal digits, so "12" gives 12; text that does not start with a number, is
// empty or overflows an int gives -1. Leading blanks also fail, which is why callers trim first.
int NumberOf(const std::string& text)
{
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? value : -1;
}

} // namespace

iuiTree::iuiTree(QWidget* parent, KlonraContext& context, std::string name, QList<QIcon> images)
    : cuiTree(parent, context, std::move(name), std::move(images))
{
    if (cmcEvMan* bus = context_.Bus())
        bus->AddListener(&iuiTree::OnEvent, this);
}

iuiTree::~iuiTree()
{
    // Takes the same function and pointer pair as the constructor registered, so that the bus
    // holds no pointer to a destroyed tree.
    if (cmcEvMan* bus = context_.Bus())
        bus->RemoveListener(&iuiTree::OnEvent, this);
}

int iuiTree::BankOfNode(const QTreeWidgetItem* node)
{
    const cmcCellObj* cell = CellOf(node);
    if (cell == nullptr)
        return -1;
    const SheetName sheet = ParseSheetName(cell->text);
    if (sheet.kind != "St_ChBank" || sheet.arguments.empty() || std::strchr("Bank", sheet.arguments[0]) == nullptr)
        return -1;
    // Arguments shorter than the word give no bank (nothing is read past their end).
    return sheet.arguments.size() > 4 ? NumberOf(Trimmed(sheet.arguments.substr(4))) : -1;
}

std::vector<QTreeWidgetItem*> iuiTree::FirstSubtree() const
{
    std::vector<QTreeWidgetItem*> nodes;
    if (TopLevelCount() == 0)
        return nodes;
    // A node comes before its children, and the children are taken from last to first.
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* node) {
        nodes.push_back(node);
        for (int i = node->childCount() - 1; i >= 0; --i)
            walk(node->child(i));
    };
    walk(TopLevel(0));
    return nodes;
}

void iuiTree::UpdateBankImages()
{
    const ImageSpan working = WorkingImageOf(context_.Workspace());
    for (QTreeWidgetItem* node : FirstSubtree()) {
        const int bank = BankOfNode(node);
        if (!IsBankIndex(bank))
            continue;
        // A flagged bank with channels gets 4 + 2 + 1 = 7, an unflagged one with channels 5.
        const int image =
            kBankImage + 2 * (GetBankFlagIn(working, bank) ? 1 : 0) + (BankChannelCountOf(working, bank) > 0 ? 1 : 0);
        if (ImageOf(node) != image)
            SetImage(node, image);
    }
}

void iuiTree::SetBankCaption(int bank, const std::string& text)
{
    for (QTreeWidgetItem* node : FirstSubtree()) {
        const cmcCellObj* cell = CellOf(node);
        if (cell == nullptr)
            continue;
        const SheetName sheet = ParseSheetName(cell->text);
        // "Bank 3" has exactly six characters, and its number starts at index 5.
        if (sheet.kind != "St_ChBank" || sheet.arguments.size() < 6)
            continue;
        if (NumberOf(Trimmed(sheet.arguments.substr(5))) == bank)
            node->setText(0, platform::ToQString(text));
    }
}

void iuiTree::OnEvent(void* data, const cmcEvent& event)
{
    auto* self = static_cast<iuiTree*>(data);
    if (event.type == EvRebuildBankNodes)
        self->UpdateBankImages();
    else if (event.type == EvBankNodeText)
        self->SetBankCaption(static_cast<int>(event.integer), std::string(event.Text()));
}

} // namespace klonra
