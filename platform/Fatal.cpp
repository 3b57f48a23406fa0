/*
 * Ends the process with exit code 3 after reporting through the installed box, or on stderr when
 * the box is absent, bypassed or declines.
 */
#include "platform/Fatal.h"

#include "platform/ProgramPath.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

std::atomic<FatalOutput> g_output{FatalOutput::Auto};
std::atomic<FatalBox*> g_box{nullptr};
std::atomic<bool> g_inFatal{false};

} // namespace

void SetFatalOutput(FatalOutput output)
{
    g_output = output;
}

void SetFatalBox(FatalBox* box)
{
    g_box = box;
}

void Fatal(std::string_view text)
{
    // exchange sets the flag and returns its old value in one step, so of two racing threads one
    // reports.
    if (g_inFatal.exchange(true))
        std::_Exit(3);

    const std::string caption = ProgramFileName();
    const FatalOutput output = g_output.load();
    FatalBox* const box = g_box.load();
    if (output == FatalOutput::Stderr || box == nullptr || !box->Show(caption, text, output)) {
        std::fprintf(stderr, "%s: %.*s\n", caption.c_str(), static_cast<int>(text.size()), text.data());
        std::fflush(stderr);
    }
    std::_Exit(3);
}

} // namespace platform
