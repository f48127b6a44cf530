#include "CodePage.h"

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <QRegularExpression>

#include <limits>
#endif

namespace xml {

#ifdef Q_OS_WIN

namespace {

// Windows' code page for an encoding name, as ICU would read it; 0 for a name it does not know.
UINT codePageFor(const QString& encoding) {
    const QString name = encoding.toLower();
    static const QRegularExpression windows(QStringLiteral("^(?:windows-|cp)(125[0-8]|874)$"));
    static const QRegularExpression isoLatin(QStringLiteral("^iso[-_]?8859-(1[0-5]|[1-9])$"));
    if (const QRegularExpressionMatch match = windows.match(name); match.hasMatch())
        return match.captured(1).toUInt();
    if (const QRegularExpressionMatch match = isoLatin.match(name); match.hasMatch())
        return 28590 + match.captured(1).toUInt();
    if (name == QLatin1String("cp866") || name == QLatin1String("ibm866"))
        return 866;
    if (name == QLatin1String("koi8-r"))
        return 20866;
    if (name == QLatin1String("koi8-u"))
        return 21866;
    return 0;
}

} // namespace

std::optional<QString> decodeWithCodePage(const QByteArray& bytes, const QString& encoding) {
    const UINT codePage = codePageFor(encoding);
    if (codePage == 0 || !IsValidCodePage(codePage))
        return std::nullopt;
    if (bytes.isEmpty())
        return QString();
    // A settings document is far smaller than this; the limit keeps the size in an int.
    if (bytes.size() > std::numeric_limits<int>::max() / 2)
        return std::nullopt;
    const int size = static_cast<int>(bytes.size());
    // One byte of a single-byte code page is never more than one UTF-16 unit.
    QString text(size, Qt::Uninitialized);
    const int written = MultiByteToWideChar(codePage, 0, bytes.constData(), size,
                                            reinterpret_cast<wchar_t*>(text.data()), size);
    if (written <= 0)
        return std::nullopt;
    text.truncate(written);
    return text;
}

#else

std::optional<QString> decodeWithCodePage(const QByteArray&, const QString&) {
    return std::nullopt;
}

#endif

} // namespace xml
