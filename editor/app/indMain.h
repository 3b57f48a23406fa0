#pragma once
#include "editor/app/cuiMain.h"
#include "editor/clone/ProgramBlocks.h"

#include <QPointer>

namespace klonra {

class cuiStatusPanel;

// The main object of Klonra for the OV-Z640 radio: the model's codes, its maker signature,
// which images it accepts, how an image is prepared before it is saved or written, its clone
// address ranges and write phases, maker mode and its name in the tree.
class indMain : public cuiMain {
public:
    static constexpr int kModelCode = 0x2622;
    static constexpr int kExtraCode = 0;
    static constexpr int kLastCloneAddress = 7679;
    static constexpr int kImageSize = 8192;

    explicit indMain(KlonraContext& context);
    ~indMain() override;

    void InitModel() override;
    // Then the command line's maker switch.
    void BuildWindow(QMainWindow* form, const QList<QIcon>& treeImages, const QList<QIcon>& barImages) override;
    void BuildTree() override;
    // Refused when the text table locks out images of a newer layout (byte 5941 above 6).
    ImageVerdict CheckNewerImage(const cmcEeprom& image) override;
    // The image's model type (byte 337 bit 4) becomes the program's, then the image is
    // prepared. The command that replaced the image tells the listeners once it is done.
    void ImageLoaded(cmcEeprom& image) override;
    // The image in the form the radio expects, before every save and write and after a load.
    void PrepareImage(cmcEeprom& image) override;
    // Channels off the radio's tuning grid are reset and taken out of use.
    void NormalizeImage(cmcEeprom& image) override;
    void CheckWarnings(int* errors = nullptr, int* warnings = nullptr) override;
    // Changes the model type: with ask, after the question, and the new type's initial image
    // becomes an untitled document; without, only the initial image and the tree follow.
    void ChangeModel(int modelType, bool ask) override;
    std::vector<cmcRange> CloneRanges(CloneRangeKind kind) override;
    std::string MakerSignature() const override { return "OvekZ640"; }

    // Maker mode, after its caution box; it lasts until the program ends.
    void openMakerMode();
    // Whether the command line (the program's path first) holds the maker switch.
    static bool HasMakerSwitch(const QStringList& arguments, const std::string& makerWord);
    // The last characters typed in the About box, for the maker word.
    void OnAboutKeyPress(int key) override;
    void OnStatusBarResize() override;
    void DrawStatusPanel(QWidget* panel, QPainter& painter, const QRect& rect) override;
    QWidget* MakerPanel() const;
    const std::string& MakerStatusText() const { return makerText_; }

    int LastCloneAddress() const { return lastCloneAddress_; }
    // Reads the program block files from the folder (the program's folder when the window is
    // built); false, with the blocks unloaded, when they cannot be read.
    bool LoadProgramBlocks(const std::string& folder);

protected:
    // The clone write goes in phases (CloneWritePlan): two information exchanges around the
    // confirmation, then either one write, or (for a radio that does not yet carry this
    // program's layout) a pre-write, a read-back and a write merged with what was read back;
    // a radio of revision 1.0 gets these program blocks.
    const ProgramBlocks* PhasedWriteBlocks() const override { return &blocks_; }

private:
    static void OnEvent(void* data, const cmcEvent& event);
    // EvImageReplaced: the tree's nodes for the new image (flagged nodes, the bank branch).
    void RebuildTreeForImage();

    int lastCloneAddress_ = 0;
    std::string makerText_;
    QPointer<cuiStatusPanel> makerPanel_;
    std::string typedKeys_; // the last characters typed in the About box
    std::string typedCredit_;
    ProgramBlocks blocks_;
};

} // namespace klonra
