#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace grid {

// The strip under the rows that shows the active filter in words, with a button that clears it.
// It is hidden while no filter is set. Its button is the one stop Tab makes in it, between the
// rows and the window's next control, and Space presses it; a click leaves the keyboard where it
// was.
class FilterBar : public QWidget {
    Q_OBJECT
public:
    explicit FilterBar(QWidget* parent = nullptr);

    // An empty text hides the bar.
    void setText(const QString& text);
    QString text() const;

    QToolButton* clearButton() const { return clear_; }
    QLabel* label() const { return text_; }

signals:
    void clearClicked();

private:
    QToolButton* clear_;
    QLabel* text_;
};

} // namespace grid
