#include "ParseError.h"

namespace xml {

namespace {

// The file's bytes end up in the message, and the message travels as a C string: a NUL would cut
// it short and other control characters would garble the box.
QString printable(QString text) {
    for (QChar& c : text) {
        if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7f)
            c = QChar::ReplacementCharacter;
    }
    return text;
}

QString quoted(const QString& line) {
    qsizetype length = std::min(line.size(), ParseError::quotedLength);
    // Never leave half of a surrogate pair at the cut.
    if (length > 0 && length < line.size() && line.at(length - 1).isHighSurrogate())
        --length;
    return printable(line.left(length));
}

} // namespace

ParseError::ParseError(const QString& reason, qint64 line, const QString& lineText)
    : std::runtime_error(message(reason, line, lineText).toStdString())
    , reason_(printable(reason))
    , line_(line)
    , lineText_(quoted(lineText)) {}

QString ParseError::message(const QString& reason, qint64 line, const QString& lineText) {
    return printable(reason) + QStringLiteral("\nLine: ") + QString::number(line) +
           QLatin1Char('\n') + quoted(lineText);
}

} // namespace xml
