#pragma once

#include <QString>

#include <stdexcept>

namespace xml {

// A document that could not be read or is not well-formed. The message names the reason, the
// line and the start of that line, so the user can find the fault in the file.
class ParseError : public std::runtime_error {
public:
    // Errors that belong to no position in the file (it could not be opened, for instance) carry
    // line 0 and no text.
    ParseError(const QString& reason, qint64 line, const QString& lineText);

    const QString& reason() const { return reason_; }
    qint64 line() const { return line_; }
    const QString& lineText() const { return lineText_; }

    // How much of the offending line the message quotes, in UTF-16 code units.
    static constexpr qsizetype quotedLength = 40;

    // The reason, a line break, "Line: " and the number, a line break, and the quoted start of
    // the line.
    static QString message(const QString& reason, qint64 line, const QString& lineText);

private:
    QString reason_;
    qint64 line_;
    QString lineText_;
};

} // namespace xml
