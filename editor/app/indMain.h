#pragma once
#include "editor/app/cuiMain.h"

// The main object of Klonra for the OV-Z640 radio: the model's codes, its maker signature,
// which images it accepts, its clone address ranges and its name in the tree.
class indMain : public cuiMain {
public:
    static constexpr int kModelCode = 0x2622;
    static constexpr int kExtraCode = 0;
    static constexpr int kLastCloneAddress = 7679;
    static constexpr int kImageSize = 8192;

    indMain();
    ~indMain() override;

    void InitModel() override;
    void BuildTree() override;
    int CheckNewerImage(const cmcEeprom& image) override;
    // The image's model type (byte 337 bit 4) becomes the program's, then the image is
    // prepared and event 25 sent.
    void ImageLoaded(cmcEeprom& image) override;
    void CheckWarnings(int* errors = nullptr, int* warnings = nullptr) override;
    // Changes the model type: with ask, after the question, and the new type's initial image
    // becomes an untitled document; without, only the initial image and the tree follow.
    void ChangeModel(int modelType, bool ask) override;
    std::vector<cmcRange> CloneRanges(int kind) override;
    std::string MakerSignature() const override { return "OvekZ640"; }

    int LastCloneAddress() const { return lastCloneAddress_; }

private:
    static void OnEvent(void* data, const cmcEvent& event);
    // Event 25: the tree's nodes for the new image (flagged nodes, the bank branch).
    void RebuildTreeForImage();

    int lastCloneAddress_ = 0;
};
