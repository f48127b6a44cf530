/*
 * Decodes a document's bytes into text the way the XML parser would, so that the line number of a
 * parse error can be matched to that line's text. The constructor first asks the system to decode
 * an encoding that the XML declaration names and Qt cannot decode. Otherwise it uses a decoder
 * chosen from the byte order mark, then the declared encoding, then UTF-8. line() and
 * lineNumberAt() both walk the text from its start with skipLineBreak, so they agree on where each
 * line ends.
 */
#include "SourceText.h"

#include "platform/Platform.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace xml {

namespace {

// The encoding the XML declaration names; empty when it names none.
QString declaredEncoding(const QByteArray& bytes) {
    if (!bytes.startsWith("<?xml"))
        return {};
    static const QRegularExpression declared(
        QStringLiteral(R"(^<\?xml[^>]*?\sencoding\s*=\s*["']([A-Za-z][A-Za-z0-9._-]*)["'])"));
    // Without a closing "?>", only the first 256 bytes are searched for the encoding.
    const qsizetype end = bytes.indexOf("?>");
    // Latin-1 maps each byte to one character, so an ASCII declaration reads the same in any
    // ASCII-compatible encoding.
    const QString declaration = QString::fromLatin1(bytes.left(end < 0 ? 256 : end));
    const QRegularExpressionMatch match = declared.match(declaration);
    return match.hasMatch() ? match.captured(1) : QString();
}

QStringDecoder decoderFor(const QByteArray& bytes) {
    // A byte order mark, or the zero bytes that UTF-16 or UTF-32 put around a leading '<', takes
    // precedence over any declaration.
    if (std::optional<QStringConverter::Encoding> fromMark =
            QStringConverter::encodingForData(bytes, u'<'))
        return QStringDecoder(*fromMark);
    const QString encoding = declaredEncoding(bytes);
    if (!encoding.isEmpty()) {
        QStringDecoder named(encoding.toLatin1().constData());
        // A declared name that Qt has no converter for falls through to UTF-8.
        if (named.isValid())
            return named;
    }
    return QStringDecoder(QStringConverter::Utf8);
}

} // namespace

SourceText::SourceText(const QByteArray& bytes) {
    // This is tried first, because decoderFor would otherwise fall back to UTF-8 for an encoding
    // that only the system can decode.
    if (std::optional<QString> decoded = decodedBySystem(bytes)) {
        text_ = std::move(*decoded);
        return;
    }
    QStringDecoder decoder = decoderFor(bytes);
    text_ = decoder.decode(bytes);
}

std::optional<QString> SourceText::decodedBySystem(const QByteArray& bytes) {
    if (QStringConverter::encodingForData(bytes, u'<'))
        return std::nullopt;
    const QString encoding = declaredEncoding(bytes);
    // Returns nothing when the document declares no encoding or Qt decodes the named one itself,
    // which leaves the work to decoderFor.
    if (encoding.isEmpty() || QStringDecoder(encoding.toLatin1().constData()).isValid())
        return std::nullopt;
    return platform::decodeWithCodePage(bytes, encoding);
}

qsizetype SourceText::skipLineBreak(const QString& text, qsizetype position) {
    if (position >= text.size())
        return position;
    // For example, in "a\r\nb" position 1 gives 3 and position 0 gives 0.
    if (text.at(position) == QLatin1Char('\n'))
        return position + 1;
    if (text.at(position) == QLatin1Char('\r')) {
        if (position + 1 < text.size() && text.at(position + 1) == QLatin1Char('\n'))
            return position + 2;
        return position + 1;
    }
    return position;
}

QString SourceText::line(qint64 number) const {
    if (number < 1)
        return {};
    qsizetype start = 0;
    for (qint64 current = 1; current < number; ++current) {
        qsizetype position = start;
        while (position < text_.size() && skipLineBreak(text_, position) == position)
            ++position;
        if (position >= text_.size())
            return {};
        start = skipLineBreak(text_, position);
    }
    qsizetype end = start;
    while (end < text_.size() && skipLineBreak(text_, end) == end)
        ++end;
    return text_.mid(start, end - start);
}

qint64 SourceText::lineNumberAt(qsizetype position) const {
    qint64 number = 1;
    qsizetype current = 0;
    while (current < position && current < text_.size()) {
        const qsizetype next = skipLineBreak(text_, current);
        if (next != current) {
            // A break that ends beyond `position` (CR of a CR LF) still starts a new line only
            // after it.
            if (next > position)
                break;
            ++number;
            current = next;
        } else {
            ++current;
        }
    }
    return number;
}

} // namespace xml
