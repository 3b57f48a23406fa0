#include "platform/FileDialogService.h"

#include "platform/ServiceSlot.h"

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
        // Qt takes the patterns from the last "(...)", so a description that already shows
        // its patterns still works.
        if (!result.empty())
            result += ";;";
        result += parts[i] + " (" + patterns + ")";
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
