/*
 * Checks the texts read from an image for display: the clone comment, joined from two 16-byte
 * parts, and the label of a bank. Bytes that cannot be shown become blanks in the comment but
 * asterisks in the label.
 */
#include "editor/document/ImageTexts.h"

#include "core/cmcEeprom.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace klonra;

namespace {

TEST(ImageTexts, CloneComment)
{
    struct Case {
        const char* name;
        const char* bytes; // 32 bytes from 448
        const char* comment;
    } cases[] = {
        {"blank, then a text", "                Sixteen chars ok", "Sixteen chars ok"},
        {"parts joined without their trailing blanks", "AB              CD              ", "ABCD"},
        {"control bytes are blanks",
         "A\x01\x7F\xFF"
         "B           C\x02              ",
         "A   BC"},
        {"all blank", "                                ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cmcEeprom image;
        image.Resize(8192);
        // Copies exactly 32 bytes, so the literal's closing zero stays out of the image.
        image.WriteBlock(448, c.bytes, 32);
        EXPECT_EQ(CloneComment(image), c.comment);
    }
}

TEST(ImageTexts, BankLabel)
{
    cmcEeprom image;
    image.Resize(8192);
    // The literal is split because the 3 would otherwise be read as part of the hex escape. Index
    // 2 is labelled as bank 3.
    image.WriteBlock(640 + 8 * 2,
                     "BANK\x7F"
                     "3 \x01",
                     8);
    EXPECT_EQ(BankLabel(ImageSpan(image.Data(), 8192), 2), "3: BANK*3 *");
}

} // namespace
