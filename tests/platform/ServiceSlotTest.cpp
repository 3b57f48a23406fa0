/*
 * Drives a service slot through short sequences of installs and defaults and checks which service
 * it gives at the end. The cases are a table of steps, replayed by one loop on a new slot each
 * time; the service's name tells which object came back. An installed service comes first, then
 * the default, then the fallback given at construction.
 */
#include "platform/ServiceSlot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Service {
    std::string name;
};

enum class Step { InstallA, InstallB, Uninstall, DefaultA, DefaultB, DefaultNull };

// One row: the steps run in order, and only the service in force after the last one is checked.
struct Case {
    const char* what;
    std::vector<Step> steps;
    const char* inForce;
};

const Case kCases[] = {
    {"a new slot gives its fallback", {}, "fallback"},
    {"a default takes the fallback's place", {Step::DefaultA}, "a"},
    {"a later default replaces the earlier", {Step::DefaultA, Step::DefaultB}, "b"},
    {"an installed service wins over the fallback", {Step::InstallA}, "a"},
    {"an installed service wins over the default", {Step::DefaultA, Step::InstallB}, "b"},
    {"and over a default set after it", {Step::InstallB, Step::DefaultA}, "b"},
    {"a later install replaces the earlier", {Step::InstallA, Step::InstallB}, "b"},
    {"uninstalling returns to the default", {Step::DefaultA, Step::InstallB, Step::Uninstall}, "a"},
    {"uninstalling without a default returns to the fallback", {Step::InstallB, Step::Uninstall}, "fallback"},
    {"a null default restores the fallback", {Step::DefaultA, Step::DefaultNull}, "fallback"},
    {"a null default leaves an installed service in force", {Step::DefaultA, Step::InstallB, Step::DefaultNull}, "b"},
    {"which uninstalled gives the fallback",
     {Step::DefaultA, Step::InstallB, Step::DefaultNull, Step::Uninstall},
     "fallback"},
};

TEST(ServiceSlot, GivesTheInstalledServiceElseTheDefaultElseTheFallback)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case and before the slot, which is handed their addresses, so nothing
        // carries over from the row before.
        Service fallback{"fallback"};
        Service a{"a"};
        Service b{"b"};
        platform::ServiceSlot<Service> slot(fallback);
        for (const Step step : c.steps) {
            switch (step) {
            case Step::InstallA:
                slot.Install(&a);
                break;
            case Step::InstallB:
                slot.Install(&b);
                break;
            case Step::Uninstall:
                // Null takes the installed service away without touching the default: after
                // DefaultA, InstallB, Uninstall the slot gives "a".
                slot.Install(nullptr);
                break;
            case Step::DefaultA:
                slot.SetDefault(&a);
                break;
            case Step::DefaultB:
                slot.SetDefault(&b);
                break;
            case Step::DefaultNull:
                // Clears only the default. In the last row "b" stays in force after this step, and
                // the uninstall that follows gives the fallback.
                slot.SetDefault(nullptr);
                break;
            }
        }
        EXPECT_EQ(slot.Get().name, c.inForce);
    }
}

} // namespace
