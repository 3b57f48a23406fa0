#pragma once
#include <array>
#include <string>

namespace xu48 {

// The main window's system pages as clsRig_Master fills them.
class RigView {
public:
    // The five fields of one system as they are shown.
    struct SystemFields {
        int areaIndex = 0; // the Area Number choice: entry 0 or 1
        std::string home;
        std::string priority; // a single blank for 0 (none), as are the two IDs below
        std::string upper;
        std::string lower;
    };

    virtual ~RigView() = default;
    virtual void ShowSystemFields(int system, const SystemFields& fields) = 0;
    // The ten lines of the system's group list; the view keeps the list's selected line.
    virtual void ShowGroupLines(int system, const std::array<std::string, 10>& lines) = 0;
};

} // namespace xu48
