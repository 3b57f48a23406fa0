/*
 * Checks a small formatter that takes typed arguments and understands %s, %d, %X with an optional
 * width on numbers, and %%. Arguments are used up in order. A conversion that is unknown, or has
 * no argument of its kind, is copied to the result as it stands.
 */
#include "core/TextFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace klonra;

namespace {

TEST(TextFormat, OnlyExpectedConversionsWithTheirArguments)
{
    // In "%n%s" the unknown %n uses up no argument, so x still reaches %s. A width counts the
    // sign: -5 under %05d gives -0005, five characters. The smallest int64_t is a case because its
    // magnitude does not fit the same type.
    struct Case {
        const char* name;
        const char* format;
        std::initializer_list<TextFormatArg> args;
        const char* text;
    };
    const Case cases[] = {
        {"text", "Cannot open '%s'.", {std::string("/a/b.kcl")}, "Cannot open '/a/b.kcl'."},
        {"number and text",
         "%s %d: %s",
         {std::string("Bank"), std::int64_t{3}, std::string("BANK 3")},
         "Bank 3: BANK 3"},
        {"hex with zeros", "%04X%04X", {std::int64_t{0x2622}, std::int64_t{0}}, "26220000"},
        {"width with blanks", "[%4d]", {std::int64_t{-5}}, "[  -5]"},
        {"zeros and a sign", "[%05d]", {std::int64_t{-5}}, "[-0005]"},
        {"the smallest number", "%d", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
        {"literal percent", "100%% sure", {}, "100% sure"},
        {"no argument for %s", "name %s here", {}, "name %s here"},
        {"no argument for %d", "%d and %d", {std::int64_t{1}}, "1 and %d"},
        {"%n is no conversion", "%n%s", {std::string("x")}, "%nx"},
        {"wrong kind: text for %d", "%d", {std::string("x")}, "%d"},
        {"wrong kind: number for %s", "%s", {std::int64_t{7}}, "%s"},
        {"unknown conversions stay", "%p %x %f %ls", {std::int64_t{1}}, "%p %x %f %ls"},
        {"width on %s is not taken", "%10s", {std::string("x")}, "%10s"},
        {"a trailing percent", "50%", {}, "50%"},
        {"arguments left over", "plain", {std::int64_t{1}}, "plain"},
        {"huge width", "%99999999999999999999d", {std::int64_t{1}}, "%99999999999999999999d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatText(c.format, c.args), c.text);
    }
}

} // namespace
