#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace xml {

// A document's bytes decoded the way the parser decodes them (byte order mark, then the encoding
// the XML declaration names, else UTF-8), so that an error can quote the line it is on. Lines end
// at CR LF, CR or LF, as the parser counts them.
class SourceText {
public:
    explicit SourceText(const QByteArray& bytes);

    const QString& text() const { return text_; }

    // The text of the line with the given 1-based number, without its line break; empty when the
    // document has no such line.
    QString line(qint64 number) const;

    // The 1-based number of the line that holds the character at `position` of text().
    qint64 lineNumberAt(qsizetype position) const;

    // The document's text when it declares a legacy encoding that Qt has no converter for and
    // the system has (Qt for Windows is built without ICU): the parser then reads this text.
    // Nothing when Qt decodes the bytes itself.
    static std::optional<QString> decodedBySystem(const QByteArray& bytes);

    // Where the line break that starts at `position` ends, or `position` if none starts there.
    static qsizetype skipLineBreak(const QString& text, qsizetype position);

private:
    QString text_;
};

} // namespace xml
