#include "platform/FileDialogService.h"

#include <gtest/gtest.h>

namespace {

// What the dialog's filter list shows for each program's filter: every pattern once, and the
// patterns in the last "(...)", which is where Qt takes them from to filter.
TEST(QtFilterOf, ShowsEachPatternOnceWhereQtFiltersByIt)
{
    const struct {
        const char* filter;
        const char* shown;
    } rows[] = {
        {"Klonra clone files (*.kcl)|*.kcl|All files|*.*", "Klonra clone files (*.kcl);;All files (*)"},
        {"Data Files (*.st2)|*.st2", "Data Files (*.st2)"},
        // The description shows one case; both filter, so both are shown.
        {"Data Files (*.STL)|*.stl;*.STL", "Data Files (*.stl *.STL)"},
        {"Clone files(*.kcl;*.kcx)|*.kcl;*.kcx", "Clone files (*.kcl *.kcx)"},
        // Only the last "(...)" is the patterns; words in parentheses before it stay.
        {"Clone files (old layout) (*.kco)|*.kco", "Clone files (old layout) (*.kco)"},
        {"Text|*.txt", "Text (*.txt)"},
        // Descriptions that show no patterns keep every character: words or nothing in
        // parentheses, parentheses not at the end, a closing one alone, none at all.
        {"Clone files (old layout)|*.kco", "Clone files (old layout) (*.kco)"},
        {"Clone files ()|*.kcl", "Clone files () (*.kcl)"},
        {"Clone files ( )|*.kcl", "Clone files ( ) (*.kcl)"},
        {"Clone files (*.kcl) of 2024|*.kcl", "Clone files (*.kcl) of 2024 (*.kcl)"},
        {"*.kcl)|*.kcl", "*.kcl) (*.kcl)"},
        {"Clone files|*.kcl", "Clone files (*.kcl)"},
        {"|*.kcl", " (*.kcl)"},
        // A description without its patterns adds no entry.
        {"Clone files (*.kcl)|*.kcl|All files", "Clone files (*.kcl)"},
        {"", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.filter);
        EXPECT_EQ(platform::QtFilterOf(row.filter), row.shown);
    }
}

} // namespace
