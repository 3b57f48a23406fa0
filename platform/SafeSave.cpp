#include "platform/SafeSave.h"

#include <QFile>
#include <QSaveFile>

namespace platform {

SaveResult SaveFileSafely(const std::string& path, std::string_view contents)
{
    QSaveFile file(QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size()))));
    // Never fall back to writing the target in place: that is what loses the old file.
    file.setDirectWriteFallback(false);

    auto failure = [&](const QString& what) {
        file.cancelWriting();
        return SaveResult{false, true, path + ": " + what.toStdString()};
    };

    if (!file.open(QIODevice::WriteOnly))
        return SaveResult{false, false, path + ": " + file.errorString().toStdString()};
    const auto size = static_cast<qint64>(contents.size());
    if (file.write(contents.data(), size) != size)
        return failure(file.errorString());
    // Contents that fit the device's buffer reach the disk only here; commit() would rename a
    // file that a full disk cut short and report success.
    if (!file.flush())
        return failure(file.errorString());
    if (!file.commit())
        return SaveResult{false, true, path + ": " + file.errorString().toStdString()};
    return SaveResult{true, true, {}};
}

} // namespace platform
