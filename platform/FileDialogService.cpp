#include "platform/FileDialogService.h"

#include "platform/QtText.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace platform {
namespace {

QtFileDialogService g_qtService;
FileDialogService* g_service = &g_qtService;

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

std::optional<std::string> QtFileDialogService::Show(const FileDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    if (!request.defaultExtension.empty())
        dialog.setDefaultSuffix(ToQString(request.defaultExtension));
    const std::string filter = QtFilterOf(request.filter);
    if (!filter.empty())
        dialog.setNameFilters(ToQString(filter).split(QStringLiteral(";;")));
    if (!request.initialFolder.empty())
        dialog.setDirectory(ToQString(request.initialFolder));
    if (!request.fileName.empty())
        dialog.selectFile(ToQString(request.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FromQString(dialog.selectedFiles().front());
}

std::optional<std::string> ScriptedFileDialogService::Show(const FileDialogRequest& request)
{
    shown_.push_back(request);
    if (answers_.empty()) {
        ++unscripted_;
        return std::nullopt;
    }
    std::optional<std::string> answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}

std::string ScriptedFileDialogService::Verify() const
{
    std::string problems;
    if (!answers_.empty())
        problems += std::to_string(answers_.size()) + " file dialog answer(s) left unused. ";
    if (unscripted_ > 0)
        problems += std::to_string(unscripted_) + " file dialog(s) shown without a scripted answer.";
    return problems;
}

FileDialogService& FileDialogs()
{
    return *g_service;
}

void SetFileDialogService(FileDialogService* service)
{
    g_service = service != nullptr ? service : &g_qtService;
}

} // namespace platform
