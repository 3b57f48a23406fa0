#pragma once
#include "unit42/UnitFields.h"

#include <array>
#include <cstdint>
#include <string>

namespace xu42 {

class UnitFieldsView;

// The unit's 99 words, the snapshot that tells whether they were edited, the buffer a file or
// the unit is read into, and the display fields. Every edit passes through UpdateData, which
// encodes the fields, notes a change, decodes them again and shows the normalised values.
class UnitImage {
public:
    static constexpr int kWords = 99;
    using Words = std::array<std::uint16_t, kWords>;

    static constexpr int kLowerBlock = 2;
    static constexpr int kUpperBlock = 3;

    static const std::array<const char*, 7>& ToneList();
    static const std::array<const char*, 2>& BusyDetectList();
    static constexpr std::array<std::int16_t, 2> kListMaxIndex = {6, 1};

    static UnitFields ImageToFields(const Words& image);
    static void FieldsToImage(const UnitFields& fields, Words& image);

    // Text of up to n characters padded with zeros on the left; longer text keeps its first n.
    static std::string FitText(const std::string& text, std::size_t n);
    static std::string DigitsOnly(const std::string& text);
    // The leading hex digits of the text, either case, as a word; 0 when it starts with another
    // character.
    static std::uint16_t HexValue(const std::string& text);

    void SetView(UnitFieldsView* view) { view_ = view; }

    void ImageToFields() { Fields = ImageToFields(Image); }
    void FieldsToImage() { FieldsToImage(Fields, Image); }
    void PutFormData();
    void GetFormData();
    void UpdateData();
    void RefreshData();
    void AcceptReadData() { Image = ReadBuffer; }
    void TakeSnapshot();
    void CheckModified();

    void CheckSpeedDial(int i, const std::string& text);
    void CheckConfig1(int i, const std::string& text);
    void CheckConfig2(int i, std::int16_t index);
    void CheckConfig3(int i, std::int16_t value);
    void CheckGroupCode(int i, const std::string& text);
    void SetUpperBlock(const std::string& previousLower);
    void CheckUpperBlock(const std::string& previousUpper);

    Words Image{};
    Words SavedImage{};
    Words ReadBuffer{};
    bool DataModified = false;
    UnitFields Fields;
    int FocusedConfigCode = 0;

private:
    UnitFieldsView* view_ = nullptr;
};

} // namespace xu42
