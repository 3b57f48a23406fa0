#include "platform/FileDialogService.h"

#include "platform/ServiceSlot.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

// Cancels every dialog: programs install the real dialogs at start.
class CancellingFileDialogService final : public FileDialogService {
public:
    std::optional<std::string> Show(const FileDialogRequest&) override { return std::nullopt; }
};

CancellingFileDialogService g_cancelService;
constinit ServiceSlot<FileDialogService> g_slot{g_cancelService};

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// Whether the text between parentheses lists file patterns ("*.kcl", "*.stl;*.STL"), not words.
bool IsPatternList(const std::string& text)
{
    bool any = false;
    std::string::size_type start = 0;
    while (start < text.size()) {
        const std::string::size_type end = std::min(text.find_first_of(" ;,", start), text.size());
        if (end > start) {
            if (text.find_first_of("*?", start) >= end)
                return false;
            any = true;
        }
        start = end + 1;
    }
    return any;
}

// The description without the "(patterns)" it ends with, if it does.
std::string WithoutShownPatterns(const std::string& description)
{
    if (description.empty() || description.back() != ')')
        return description;
    const std::string::size_type open = description.rfind('(');
    if (open == std::string::npos || !IsPatternList(description.substr(open + 1, description.size() - open - 2)))
        return description;
    std::string::size_type end = open;
    while (end > 0 && description[end - 1] == ' ')
        --end;
    return description.substr(0, end);
}

} // namespace

std::string QtFilterOf(const std::string& filter)
{
    if (filter.empty())
        return {};
    const std::vector<std::string> parts = Split(filter, '|');
    std::string result;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string patterns;
        for (const std::string& pattern : Split(parts[i + 1], ';')) {
            if (!patterns.empty())
                patterns += ' ';
            patterns += pattern == "*.*" ? "*" : pattern;
        }
        // Qt filters by the last "(...)" of the text it shows, so the patterns that filter go
        // there; a description that shows patterns of its own would show them twice.
        if (!result.empty())
            result += ";;";
        result += WithoutShownPatterns(parts[i]) + " (" + patterns + ")";
    }
    return result;
}

FileDialogService& FileDialogs()
{
    return g_slot.Get();
}

void SetFileDialogService(FileDialogService* service)
{
    g_slot.Install(service);
}

void SetDefaultFileDialogService(FileDialogService* service)
{
    g_slot.SetDefault(service);
}

} // namespace platform
