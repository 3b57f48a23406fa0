/*
 * Converts the unit's packed words to display values and back, and keeps the two in step during
 * editing. A Check method puts one new value in Fields and calls UpdateData, which encodes it,
 * compares the words with SavedImage, decodes them again and shows the result, so the screen shows
 * what the words can hold. A whole new image goes through RefreshData instead, which leaves
 * DataModified alone. The lower and upper block codes depend on each other, so an edit of either
 * gets a second step once UpdateData has normalised it.
 */
#include "unit42/UnitImage.h"

#include "core/shared/HexText.h"
#include "unit42/UnitFieldsView.h"

#include <algorithm>

namespace xu42 {

namespace {

constexpr std::size_t kSpeedDialFirst = 42;
constexpr std::size_t kGroupFirst = 25;
// Marks an empty group code and, in the second word of the upper block, an empty block. F is not a
// decimal digit, so no typed code can encode to it.
constexpr std::uint16_t kNoGroupCode = 0x000F;
constexpr std::uint16_t kNoDigits = 0xFFFF;
// Words of the five check boxes, in the order of ConfigFlags.
constexpr std::array<std::size_t, 5> kFlagWords = {13, 5, 14, 15, 20};
// First words of the primary, secondary and lower block codes.
constexpr std::array<std::size_t, 3> kCodeWords = {6, 8, 10};
constexpr std::size_t kUpperBlockWord = 22;
constexpr std::size_t kAccessWord = 17;
constexpr std::size_t kTrunkingWord = 12;
constexpr std::size_t kAlwaysZeroWord = 16;
constexpr const char* kEmptyUpperBlock = "000F";

std::string Hex4(std::uint16_t word)
{
    return HexDigits(word, 4);
}

// The leading decimal digits of the text as a number; 0 when there are none.
long DecimalValue(const std::string& text)
{
    // The limit is tested before each step, so the value ends at 1000000009 at most and fits a
    // 32-bit long.
    long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9' || value > 100000000)
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

// One digit per byte: each word holds its two digits in the low nibbles of its bytes.
std::string GetDigits(const UnitImage::Words& image, std::size_t first, int n)
{
    std::string digits;
    // 0x0102 prints as "0102" and gives "12". Each word adds two digits, so n = 4 reads two words;
    // n has to be even, which is why the first digit of the access code is read separately.
    for (std::size_t w = first; static_cast<int>(digits.size()) < n; ++w) {
        const std::string hex = Hex4(image[w]);
        digits += hex[1];
        digits += hex[3];
    }
    return digits;
}

void PutDigits(UnitImage::Words& image, std::size_t first, const std::string& text, std::size_t n)
{
    const std::string digits = UnitImage::FitText(UnitImage::DigitsOnly(text), n);
    // An odd count gets an empty byte in front to fill whole words: "12345" becomes
    // "000102030405", stored as 0x0001, 0x0203 and 0x0405.
    std::string hex = digits.size() % 2 == 1 ? "00" : "";
    for (const char d : digits) {
        hex += '0';
        hex += d;
    }
    for (std::size_t i = 0; i + 4 <= hex.size(); i += 4)
        image[first + i / 4] = UnitImage::HexValue(hex.substr(i, 4));
}

} // namespace

const std::array<const char*, 7>& UnitImage::ToneList()
{
    static const std::array<const char*, 7> list = {"0:100.0Hz", "1:107.2Hz", "2:114.8Hz", "3:123.0Hz",
                                                    "4:131.8Hz", "5:141.3Hz", "6:151.4Hz"};
    return list;
}

const std::array<const char*, 2>& UnitImage::BusyDetectList()
{
    static const std::array<const char*, 2> list = {"Carrier", "System Tone"};
    return list;
}

std::string UnitImage::FitText(const std::string& text, std::size_t n)
{
    if (text.size() >= n)
        return text.substr(0, n);
    return std::string(n - text.size(), '0') + text;
}

std::uint16_t UnitImage::HexValue(const std::string& text)
{
    // The low four digits of a longer run.
    return static_cast<std::uint16_t>(ReadLeadingHex(text).value);
}

std::string UnitImage::DigitsOnly(const std::string& text)
{
    std::string digits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits), [](char c) { return c >= '0' && c <= '9'; });
    return digits;
}

UnitFields UnitImage::ImageToFields(const Words& image)
{
    UnitFields fields;
    for (std::size_t i = 0; i < fields.SpeedDials.size(); ++i) {
        std::string hex;
        for (std::size_t w = 0; w < 4; ++w)
            hex += Hex4(image[kSpeedDialFirst + 4 * i + w]);
        // Dropping the F padding leaves the number: FFFF FFFF FFFF F123 shows as "123", and a dial
        // of all F as an empty text.
        fields.SpeedDials[i] = DigitsOnly(hex);
    }
    for (std::size_t i = 0; i < kCodeWords.size(); ++i)
        fields.ConfigCodes[i] = GetDigits(image, kCodeWords[i], 4);
    fields.ConfigCodes[kUpperBlock] = GetDigits(image, kUpperBlockWord, 4);
    if (fields.ConfigCodes[kUpperBlock] == kEmptyUpperBlock)
        fields.ConfigCodes[kUpperBlock].clear();
    fields.ConfigCodes[4] = Hex4(image[kAccessWord]).substr(3) + GetDigits(image, kAccessWord + 1, 4);
    const std::string trunking = "0" + std::to_string(static_cast<std::int16_t>(image[kTrunkingWord]));
    // Keeps the last two characters: 7 gives "07", and 12 gives "012", cut to "12".
    fields.ConfigCodes[5] = trunking.substr(trunking.size() - 2);
    fields.ConfigLists = {static_cast<std::int16_t>(image[2]), static_cast<std::int16_t>(image[3])};
    for (std::size_t i = 0; i < kFlagWords.size(); ++i)
        fields.ConfigFlags[i] = static_cast<std::int16_t>(image[kFlagWords[i]]);
    for (std::size_t g = 0; g < fields.GroupCodes.size(); ++g) {
        const std::uint16_t word = image[kGroupFirst + g];
        fields.GroupCodes[g] = word == kNoGroupCode ? std::string() : Hex4(word);
    }
    return fields;
}

// Writes the words that belong to a field and kAlwaysZeroWord. Other words keep what the image
// held, so pass the existing image when they matter.
void UnitImage::FieldsToImage(const UnitFields& fields, Words& image)
{
    for (std::size_t i = 0; i < fields.SpeedDials.size(); ++i) {
        std::string digits = DigitsOnly(fields.SpeedDials[i]);
        const std::size_t first = kSpeedDialFirst + 4 * i;
        if (digits.empty()) {
            std::fill_n(image.begin() + static_cast<std::ptrdiff_t>(first), 4, kNoDigits);
            continue;
        }
        // The digits stand at the right behind the F padding; of more than 16, the first 16 are
        // kept.
        digits = digits.size() < 16 ? std::string(16 - digits.size(), 'F') + digits : digits.substr(0, 16);
        for (std::size_t w = 0; w < 4; ++w)
            image[first + w] = HexValue(digits.substr(4 * w, 4));
    }
    for (std::size_t i = 0; i < kCodeWords.size(); ++i)
        PutDigits(image, kCodeWords[i], fields.ConfigCodes[i], 4);
    const std::string upper = DigitsOnly(fields.ConfigCodes[kUpperBlock]);
    if (upper.empty()) {
        image[kUpperBlockWord] = 0;
        image[kUpperBlockWord + 1] = kNoGroupCode;
    } else {
        PutDigits(image, kUpperBlockWord, upper, 4);
    }
    PutDigits(image, kAccessWord, fields.ConfigCodes[4], 5);
    image[kTrunkingWord] = static_cast<std::uint16_t>(DecimalValue(FitText(DigitsOnly(fields.ConfigCodes[5]), 2)));
    image[2] = static_cast<std::uint16_t>(fields.ConfigLists[0]);
    image[3] = static_cast<std::uint16_t>(fields.ConfigLists[1]);
    image[kAlwaysZeroWord] = 0;
    for (std::size_t i = 0; i < kFlagWords.size(); ++i)
        image[kFlagWords[i]] = static_cast<std::uint16_t>(fields.ConfigFlags[i]);
    for (std::size_t g = 0; g < fields.GroupCodes.size(); ++g) {
        const std::string& text = fields.GroupCodes[g];
        // Group 0 cannot be empty: a blank there becomes "0000", while a blank in groups 1 to 15
        // takes the empty mark. The decimal digits are stored as hex digits, "1234" as 0x1234.
        image[kGroupFirst + g] = text.empty() && g > 0 ? kNoGroupCode : HexValue(FitText(DigitsOnly(text), 4));
    }
}

// List indexes outside their range and flags other than 0 and 1 become 0, so a view can use them
// directly. This changes Fields only; the words follow at the next encoding.
void UnitImage::PutFormData()
{
    for (std::size_t i = 0; i < Fields.ConfigLists.size(); ++i)
        if (Fields.ConfigLists[i] < 0 || Fields.ConfigLists[i] > kListMaxIndex[i])
            Fields.ConfigLists[i] = 0;
    for (std::int16_t& flag : Fields.ConfigFlags)
        if (flag != 0 && flag != 1)
            flag = 0;
    if (view_ != nullptr)
        view_->PutFields(Fields);
}

void UnitImage::UpdateData()
{
    FieldsToImage();
    // Has to follow the encoding, because it compares words and not text: "7" typed over "0007" is
    // no change.
    CheckModified();
    ImageToFields();
    PutFormData();
}

// The first pass decodes and repairs the new words; the second writes the repaired fields back and
// shows what the words now hold. A group word 0x12AB decodes as "12AB", is stored as 0x0012 and
// ends up shown as "0012".
void UnitImage::RefreshData()
{
    ImageToFields();
    PutFormData();
    FieldsToImage();
    ImageToFields();
    PutFormData();
}

void UnitImage::TakeSnapshot()
{
    SavedImage = Image;
    DataModified = false;
}

// Once set, the flag stays until TakeSnapshot, even when a later edit brings the words back to the
// saved ones.
void UnitImage::CheckModified()
{
    if (!DataModified && Image != SavedImage)
        DataModified = true;
}

void UnitImage::GetFormData()
{
    // These must be copies taken before the view's values replace Fields: the block rules compare
    // with the codes before the edit.
    const std::string lower = Fields.ConfigCodes[kLowerBlock];
    const std::string upper = Fields.ConfigCodes[kUpperBlock];
    if (view_ != nullptr)
        Fields = view_->GetFields();
    UpdateData();
    if (FocusedConfigCode == kLowerBlock)
        SetUpperBlock(lower);
    else if (FocusedConfigCode == kUpperBlock)
        CheckUpperBlock(upper);
}

void UnitImage::CheckSpeedDial(int i, const std::string& text)
{
    Fields.SpeedDials.at(static_cast<std::size_t>(i)) = text;
    UpdateData();
}

void UnitImage::CheckConfig1(int i, const std::string& text)
{
    const std::string lower = Fields.ConfigCodes[kLowerBlock];
    const std::string upper = Fields.ConfigCodes[kUpperBlock];
    Fields.ConfigCodes.at(static_cast<std::size_t>(i)) = text;
    UpdateData();
    if (i == kLowerBlock)
        SetUpperBlock(lower);
    else if (i == kUpperBlock)
        CheckUpperBlock(upper);
}

void UnitImage::CheckConfig2(int i, std::int16_t index)
{
    Fields.ConfigLists.at(static_cast<std::size_t>(i)) = index;
    UpdateData();
}

void UnitImage::CheckConfig3(int i, std::int16_t value)
{
    Fields.ConfigFlags.at(static_cast<std::size_t>(i)) = value;
    UpdateData();
}

void UnitImage::CheckGroupCode(int i, const std::string& text)
{
    Fields.GroupCodes.at(static_cast<std::size_t>(i)) = text;
    UpdateData();
}

// A changed lower block pulls the upper one to the same code, and "0000" empties it. Run it after
// UpdateData, when both texts have four digits; otherwise "7" typed over "0007" would reset the
// upper block.
void UnitImage::SetUpperBlock(const std::string& previousLower)
{
    const std::string& lower = Fields.ConfigCodes[kLowerBlock];
    if (lower == previousLower)
        return;
    Fields.ConfigCodes[kUpperBlock] = lower == "0000" ? std::string() : lower;
    UpdateData();
}

// With a lower block of 0100 the upper may be 0100 to 0119; another code goes back to
// previousUpper. An empty upper block is accepted.
void UnitImage::CheckUpperBlock(const std::string& previousUpper)
{
    std::string& upper = Fields.ConfigCodes[kUpperBlock];
    if (!upper.empty()) {
        const long low = DecimalValue(Fields.ConfigCodes[kLowerBlock]);
        const long high = DecimalValue(upper);
        if (high < low || high > low + 19)
            upper = previousUpper;
    }
    UpdateData();
}

} // namespace xu42
