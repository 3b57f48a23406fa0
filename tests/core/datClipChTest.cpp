/*
 * Covers a clipboard that copies a run of records out of an image and pastes them at another
 * index. A paste needs the same kind as the copy and ends at the given maximum or at the end of
 * the table. Paste fits the bank flag to the new place, while PasteKeepFlags leaves the target's
 * attributes as they were.
 */
#include "core/datClipCh.h"

#include <gtest/gtest.h>

#include <vector>

using namespace klonra;

namespace {

using Image = std::vector<std::uint8_t>;

constexpr int kChannel = 1210;

// An image with banks of 4 channels each (bank 0 flagged), channels 0..7 in use with a
// frequency that names them.
Image BankedImage()
{
    Image image(8192, 0);
    image[401] = 4;
    image[403] = 4;
    image[326] = 0x80; // bank 0's flag
    image[338] = 0x20;
    // 200 is past the last channel, 127, so bytes 329 and 330 name no channel at first.
    image[329] = 200;
    image[330] = 200;
    for (int ch = 0; ch < 8; ++ch)
        image[static_cast<std::size_t>(kChannel + 32 * ch + 11)] = static_cast<std::uint8_t>(10 + ch);
    return image;
}

int Frequency(const Image& image, int ch)
{
    return image[static_cast<std::size_t>(kChannel + 32 * ch + 11)];
}

TEST(datClipCh, CopyAndPasteWithinTheLimits)
{
    Image image = BankedImage();
    datClipCh clip;
    // Kind 0 never matches, not even while the clipboard is empty.
    EXPECT_FALSE(clip.IsKind(0));
    clip.Copy(image, datCh::kKindMchLmr, 0, 3);
    EXPECT_TRUE(clip.IsKind(datCh::kKindMchLmr));
    EXPECT_FALSE(clip.IsKind(0));
    EXPECT_EQ(clip.Count(), 3);

    clip.Paste(image, datCh::kKindMchPmr, 4, 3); // another kind: nothing
    EXPECT_EQ(Frequency(image, 4), 14);
    // Three records are held but two are allowed, so channel 6 keeps its 16.
    clip.Paste(image, datCh::kKindMchLmr, 4, 2); // at most two
    EXPECT_EQ(Frequency(image, 4), 10);
    EXPECT_EQ(Frequency(image, 5), 11);
    EXPECT_EQ(Frequency(image, 6), 16);

    clip.Paste(image, datCh::kKindMchLmr, 126, 3); // past the last channel: nothing more
    EXPECT_EQ(Frequency(image, 126), 10);
    EXPECT_EQ(Frequency(image, 127), 11);

    clip.Clear();
    EXPECT_FALSE(clip.IsKind(datCh::kKindMchLmr));
}

TEST(datClipCh, APastedChannelTakesTheBankFlagOfItsPlace)
{
    Image image = BankedImage();
    datClipCh clip;
    clip.Copy(image, datCh::kKindMchLmr, 1, 1);  // from bank 0, flag set
    // Had the copied flag come along, bank 1's 0x40 would be set and byte 326 would read 0xC0.
    clip.Paste(image, datCh::kKindMchLmr, 5, 1); // into bank 1, no flag
    EXPECT_EQ(image[326], 0x80) << "bank 1 stays without its flag, bank 0 keeps it";
    EXPECT_EQ(Frequency(image, 5), 11);
}

TEST(datClipCh, KeepFlagsKeepsTheWholeAttributeByteAndTheClipboardStaysAsCopied)
{
    Image image = BankedImage();
    image[329] = 6; // channel 6 is named by byte 329
    datClipCh clip;
    clip.Copy(image, datCh::kKindMchLmr, 0, 1);
    // Taken by value, to compare after the paste.
    const std::uint8_t copiedAttr = clip.Records()[0].attr;

    clip.PasteKeepFlags(image, datCh::kKindMchLmr, 6, 1);
    EXPECT_EQ(image[329], 6) << "the target's attribute byte is kept";
    EXPECT_EQ(clip.Records()[0].attr, copiedAttr) << "the held record is not changed by the paste";

    const Image once = image;
    clip.Paste(image, datCh::kKindMchLmr, 6, 1);
    // If a paste altered the held records, a later one could leave a different image.
    clip.Paste(image, datCh::kKindMchLmr, 6, 1);
    Image twice = image;
    clip.Paste(image, datCh::kKindMchLmr, 6, 1);
    EXPECT_EQ(image, twice) << "the same contents paste the same way again";
    (void)once;
}

} // namespace
