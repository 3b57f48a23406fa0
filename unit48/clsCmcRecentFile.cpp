/*
 * Keeps a bounded, newest-first list of path and title pairs and stores it in the profile. Saving
 * and loading both walk MaxIndex slots, so set_MaxIndex must come before loadData, which reads
 * nothing at capacity 0.
 */
#include "unit48/clsCmcRecentFile.h"

#include "adjust/profile/clsCmcProfileIO.h"

#include <algorithm>

namespace xu48 {

namespace {

constexpr const char* kSection = "RecentFiles";

std::string NameKey(int i)
{
    return "RecentFileName(" + std::to_string(i) + ")";
}

std::string TitleKey(int i)
{
    return "RecentFileTitle(" + std::to_string(i) + ")";
}

} // namespace

void clsCmcRecentFile::Clear()
{
    list_ = RecentList<Item>();
}

void clsCmcRecentFile::set_MaxIndex(int capacity)
{
    capacity = std::max(capacity, 0);
    // With 3 entries, a capacity of 2 drops all three, while 3 keeps them.
    if (capacity < list_.Count())
        list_.Clear();
    list_.SetMax(capacity);
}

std::string clsCmcRecentFile::fileName(int n) const
{
    return n >= 0 && n < NumIndex() ? list_.Entries()[static_cast<std::size_t>(n)].name : std::string();
}

std::string clsCmcRecentFile::fileTitle(int n) const
{
    return n >= 0 && n < NumIndex() ? list_.Entries()[static_cast<std::size_t>(n)].title : std::string();
}

void clsCmcRecentFile::AddItem(const std::string& name, const std::string& title)
{
    list_.InsertTop({name, title});
}

void clsCmcRecentFile::saveData(clsCmcProfileIO& profile) const
{
    profile.Section = kSection;
    // Slots past the last entry are written as empty strings, replacing what a longer list left
    // there; loadData skips them.
    for (int i = 0; i < MaxIndex(); ++i) {
        profile.saveData(NameKey(i), fileName(i));
        profile.saveData(TitleKey(i), fileTitle(i));
    }
}

void clsCmcRecentFile::loadData(clsCmcProfileIO& profile)
{
    profile.Section = kSection;
    // AddItem puts each entry on top, so the oldest goes in first: capacity 4 reads slots 3, 2, 1,
    // 0, leaving slot 0 newest.
    for (int i = MaxIndex() - 1; i >= 0; --i) {
        ProfileValue name = std::string();
        ProfileValue title = std::string();
        profile.loadData(NameKey(i), name, ProfileValue(std::string()));
        profile.loadData(TitleKey(i), title, ProfileValue(std::string()));
        const std::string& n = std::get<std::string>(name);
        const std::string& t = std::get<std::string>(title);
        if (!n.empty() && !t.empty())
            AddItem(n, t);
    }
}

} // namespace xu48
