/*
 * Converts between the program's byte strings and Qt strings along two separate routes. Text
 * follows the system code page, asked for on each call, while paths go through Qt's file-name
 * coding.
 */
#include "platform/QtText.h"

#include "platform/CodePage.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

QString ToQString(std::string_view text)
{
    const QByteArrayView bytes(text.data(), static_cast<qsizetype>(text.size()));
    switch (SystemCodePage()) {
    case CodePage::Utf8:
        return QString::fromUtf8(bytes);
    case CodePage::Cp932: {
        QStringDecoder decoder("Shift_JIS");
        // Qt may lack this codec; the bytes then fall through to Latin-1, where each byte becomes
        // one character.
        if (decoder.isValid())
            return decoder.decode(bytes);
        break;
    }
    case CodePage::SingleByte:
        break;
    }
    return QString::fromLatin1(bytes);
}

std::string FromQString(const QString& text)
{
    QByteArray bytes;
    switch (SystemCodePage()) {
    case CodePage::Utf8:
        bytes = text.toUtf8();
        break;
    case CodePage::Cp932: {
        QStringEncoder encoder("Shift_JIS");
        // Falls back to Latin-1 as ToQString does, so both directions agree when the codec is
        // missing.
        bytes = encoder.isValid() ? QByteArray(encoder.encode(text)) : text.toLatin1();
        break;
    }
    case CodePage::SingleByte:
        bytes = text.toLatin1();
        break;
    }
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString PathToQString(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string PathFromQString(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace platform
