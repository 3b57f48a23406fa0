#include "unit48/clsCmcRecentFile.h"

#include "adjust/profile/clsCmcProfileIO.h"
#include "unit48/Common.h"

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
    names_.assign(1, std::string());
    titles_.assign(1, std::string());
    count_ = 0;
    maxIndex_ = 0;
}

int clsCmcRecentFile::NumIndex() const
{
    return xu48::Clamp(0, maxIndex_, count_);
}

void clsCmcRecentFile::set_MaxIndex(int capacity)
{
    capacity = std::max(capacity, 0);
    if (capacity < count_)
        count_ = 0;
    maxIndex_ = capacity;
    names_.resize(static_cast<std::size_t>(capacity) + 1);
    titles_.resize(static_cast<std::size_t>(capacity) + 1);
}

std::string clsCmcRecentFile::fileName(int n) const
{
    return n >= 0 && n < NumIndex() ? names_[static_cast<std::size_t>(n)] : std::string();
}

std::string clsCmcRecentFile::fileTitle(int n) const
{
    return n >= 0 && n < NumIndex() ? titles_[static_cast<std::size_t>(n)] : std::string();
}

void clsCmcRecentFile::AddItem(const std::string& name, const std::string& title)
{
    if (maxIndex_ <= 0)
        return;
    for (int k = 0; k < count_; ++k) {
        const auto at = static_cast<std::size_t>(k);
        if (names_[at] == name && titles_[at] == title) {
            names_.erase(names_.begin() + k);
            titles_.erase(titles_.begin() + k);
            names_.emplace_back();
            titles_.emplace_back();
            --count_;
            break;
        }
    }
    for (int j = maxIndex_ - 1; j >= 1; --j) {
        const auto at = static_cast<std::size_t>(j);
        names_[at] = names_[at - 1];
        titles_[at] = titles_[at - 1];
    }
    count_ = xu48::Clamp(0, maxIndex_, count_ + 1);
    names_[0] = name;
    titles_[0] = title;
}

void clsCmcRecentFile::saveData(clsCmcProfileIO& profile) const
{
    profile.Section = kSection;
    for (int i = 0; i < maxIndex_; ++i) {
        profile.saveData(NameKey(i), fileName(i));
        profile.saveData(TitleKey(i), fileTitle(i));
    }
}

void clsCmcRecentFile::loadData(clsCmcProfileIO& profile)
{
    profile.Section = kSection;
    for (int i = maxIndex_ - 1; i >= 0; --i) {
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
