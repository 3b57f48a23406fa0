#pragma once
#include "editor/app/cuiTree.h"

namespace klonra {

// The navigation tree of the radio model: the bank nodes show each bank's state in their image
// (EvRebuildBankNodes) and its name in their caption (EvBankNodeText), from the context's
// working image.
class iuiTree final : public cuiTree {
public:
    iuiTree(QWidget* parent, KlonraContext& context, std::string name, QList<QIcon> images);
    ~iuiTree() override;

    // The bank a node's cell names: its sheet is of kind "St_ChBank" and its arguments start
    // with one of the characters of "Bank"; the bank is the number behind the first four
    // characters. -1 for any other node.
    static int BankOfNode(const QTreeWidgetItem* node);

private:
    static void OnEvent(void* data, const cmcEvent& event);
    // EvRebuildBankNodes: images 4 to 7 from each bank's flag and channel count.
    void UpdateBankImages();
    // EvBankNodeText: the caption of the bank's node.
    void SetBankCaption(int bank, const std::string& text);
    // The first top-level node and everything below it.
    std::vector<QTreeWidgetItem*> FirstSubtree() const;
};

} // namespace klonra
