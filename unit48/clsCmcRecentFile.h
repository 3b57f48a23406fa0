#pragma once
#include "core/shared/RecentList.h"

#include <string>

class clsCmcProfileIO;

namespace xu48 {

// The recent-file list of the File menu: paths and the titles shown for them, entry 0 the
// newest, no entry twice. Paths are compared exactly, as the file system does.
class clsCmcRecentFile {
public:
    clsCmcRecentFile() = default;

    // No entries, capacity 0.
    void Clear();
    // The number of entries, at most MaxIndex.
    int NumIndex() const { return list_.Count(); }
    int MaxIndex() const { return list_.Max(); }
    // A capacity below the number of entries empties the list first; entries are kept.
    void set_MaxIndex(int capacity);
    // Entry n's path or title; "" outside 0..NumIndex - 1.
    std::string fileName(int n) const;
    std::string fileTitle(int n) const;
    // Puts the file at the top; an equal entry (same path and title) moves there, and the
    // oldest falls out of a full list.
    void AddItem(const std::string& name, const std::string& title);

    // Section "RecentFiles": RecentFileName(i) and RecentFileTitle(i) for i = 0..MaxIndex - 1.
    void saveData(clsCmcProfileIO& profile) const;
    // The same keys, oldest first; an entry without a path or a title is left out.
    void loadData(clsCmcProfileIO& profile);

private:
    // A file is the same file when both its path and its title are.
    struct Item {
        std::string name;
        std::string title;
        bool operator==(const Item&) const = default;
    };
    RecentList<Item> list_;
};

} // namespace xu48
