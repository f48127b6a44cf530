#pragma once

#include <QValidator>

namespace grid {

// Keeps the text of a line editor to a number of characters counted as code points, the way a
// text field measures its size (QLineEdit's maxLength counts UTF-16 units, so a character
// outside the Basic Multilingual Plane would count twice). Like maxLength, it drops what does
// not fit of what was just typed or pasted, and never splits a character.
class CodePointLimit : public QValidator {
    Q_OBJECT
public:
    CodePointLimit(int maxCodePoints, QObject* parent = nullptr);

    int maxCodePoints() const { return max_; }
    State validate(QString& input, int& pos) const override;

private:
    int max_;
};

} // namespace grid
