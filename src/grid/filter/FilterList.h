#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <vector>

class QListWidget;

namespace grid {

class ColumnFilter;

// The list a filter button drops down: "(All)", "(Custom...)", "(Blanks)", "(Non blanks)" and
// the column's distinct values. It is a frameless tool window, not a popup: Qt keeps popups off
// the accessibility bus, and a screen reader must read these entries. Only where the desktop
// places windows itself (Wayland) is it a popup of the grid's window, the one kind of window such
// a desktop puts where the program asks: under its header.
//
// A click on an entry, or Enter, chooses it, and so does an assistive technology selecting it
// (the entries' "toggle" action); Escape, Alt+Up or F4 closes the list; so does a press anywhere
// outside it, or the list losing the keyboard to another window.
class FilterList : public QWidget {
    Q_OBJECT
public:
    enum class Entry { All, Custom, Blanks, NonBlanks, Value };
    static constexpr int EntryRole = Qt::UserRole + 1;
    static constexpr int ValueRole = Qt::UserRole + 2;

    explicit FilterList(QWidget* parent);
    ~FilterList() override;

    // Shows a column's entries under `anchor` (in global coordinates), on the entry that stands
    // for `current`. `owner` is the button that opened it: a press on it is no press outside.
    void open(int column, const QString& caption, const std::vector<QVariant>& values,
              const ColumnFilter* current, const QRect& anchor, QWidget* owner);
    int column() const { return column_; }
    QListWidget* entries() const { return entries_; }

    // Chooses the entry of a row, as a click on it does.
    void choose(int row);
    // Closes the list; with `restoreFocus`, the keyboard goes back to where the list took it
    // from.
    void dismiss(bool restoreFocus);

signals:
    void chosen(int column, grid::FilterList::Entry entry, const QVariant& value);
    void closed(int column, bool restoreFocus);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place(const QRect& anchor);

    QListWidget* entries_;
    QPointer<QWidget> owner_;
    int column_ = -1;
    bool closing_ = false;
};

} // namespace grid
