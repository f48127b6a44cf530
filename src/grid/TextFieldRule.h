#pragma once

#include <QString>
#include <QStringView>
#include <QValidator>

namespace grid {

// What a text field (a name) takes, however the text reaches it: typed, pasted into an open cell
// (Ctrl+V, Shift+Insert, the X11 selection), committed by an input method, or set by a block
// paste. Typing cannot put a control character into a name, so nothing else can: a tab or a line
// end (a Windows line end is one) becomes one space, any other control character and any half of
// a surrogate pair are dropped. A name is measured in code points, as the field measures its
// size.

// `text` with its characters as a name takes them; nothing is cut.
QString nameCharacters(QStringView text);

// `text` as a name takes it: its characters, and at most `maxCodePoints` of them (all when it is
// 0), the rest cut from the end. Reads no further than it keeps.
QString nameText(QStringView text, int maxCodePoints = 0);

// The rule as a line editor's validator, so that every way text reaches the editor passes it.
// What does not fit is dropped from what was just typed or pasted (the text before the cursor)
// first, as QLineEdit's maxLength does, and a character is never split. QLineEdit forgets its undo
// steps when a validator changes the text: whoever can clean a text before inserting it does so
// (CellEditor).
class TextFieldRule : public QValidator {
    Q_OBJECT
public:
    // No limit when `maxCodePoints` is 0.
    explicit TextFieldRule(int maxCodePoints, QObject* parent = nullptr);

    int maxCodePoints() const { return max_; }
    State validate(QString& input, int& pos) const override;

    // What of a text arriving at the cursor the field takes in place of `replaced` (the selected
    // part of `current`): its characters, as many as there is room for.
    QString admit(QStringView arriving, QStringView current, QStringView replaced) const;

private:
    int max_;
};

} // namespace grid
