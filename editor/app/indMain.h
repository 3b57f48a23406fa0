#pragma once
#include "editor/app/cuiMain.h"
#include "editor/clone/ProgramBlocks.h"

#include <QPointer>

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
    // prepared and EvImageReplaced sent.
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

    // The clone write in its phases: two information exchanges around the confirmation, then
    // either one write, or (for a radio that does not yet carry this program's layout) a
    // pre-write, a read-back and a write merged with what was read back.
    void StartCloneWrite() override;
    void ContinueCloneWrite(dst_CDrv_Result* result) override;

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

private:
    void OnPreWriteDone(dst_CDrv_Result* result);
    void OnMergeReadDone(dst_CDrv_Result* result);
    // Whether the radio of the last information answer takes the pre-write first.
    bool NeedsPreWrite() const;
    void StartPreWrite();
    void StartMergeRead();
    void StartFinalWrite(cmcEeprom& copy);
    // The program blocks of the model type, for a radio of revision 1.0.
    bool WriteProgramBlocks(cmcEeprom& image);
    // Whether the radio of the last information answer would get a placeholder block file; the
    // box that says so is shown.
    bool RefusePlaceholderBlocks();
    // The write chain ended early: nothing of it may carry over to the next operation.
    void EndCloneWrite();

    static void OnEvent(void* data, const cmcEvent& event);
    // EvImageReplaced: the tree's nodes for the new image (flagged nodes, the bank branch).
    void RebuildTreeForImage();

    int lastCloneAddress_ = 0;
    std::string makerText_;
    QPointer<cuiStatusPanel> makerPanel_;
    std::string typedKeys_;   // the last characters typed in the About box
    std::string typedCredit_;
    // Write phases.
    bool secondExchangeDone_ = false;
    bool mergedWrite_ = false;
    bool readBackPending_ = false;
    cmcEeprom readBack_; // the image the read-back brought
    ProgramBlocks blocks_;
};
