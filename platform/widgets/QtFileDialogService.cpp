/*
 * Carries a FileDialogRequest over to a QFileDialog, runs it and returns the first selected path,
 * or nothing when the user cancels. Empty request fields are skipped, which leaves Qt's own
 * defaults in place.
 */
#include "platform/widgets/QtFileDialogService.h"

#include "platform/QtText.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace platform {

std::optional<std::string> QtFileDialogService::Show(const FileDialogRequest& request)
{
    QFileDialog dialog(request.owner != nullptr ? request.owner : QApplication::activeWindow());
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving may name a new file; opening accepts only one that exists.
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt's option is the negative of the request's, hence the inversion.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    if (!request.defaultExtension.empty())
        dialog.setDefaultSuffix(ToQString(request.defaultExtension));
    const std::string filter = QtFilterOf(request.filter);
    if (!filter.empty())
        dialog.setNameFilters(ToQString(filter).split(QStringLiteral(";;")));
    // The folder is set before the file, so that a bare file name is selected within it.
    if (!request.initialFolder.empty())
        dialog.setDirectory(PathToQString(request.initialFolder));
    if (!request.fileName.empty())
        dialog.selectFile(PathToQString(request.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return PathFromQString(dialog.selectedFiles().front());
}

} // namespace platform
