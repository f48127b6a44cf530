#pragma once

#include <QToolButton>

namespace grid {

// The filter drop-down of one column, laid over the right edge of its header. It is always
// there for a screen reader and for the mouse, but only drawn while the mouse is over its
// column's header, while its column is filtered and while its list is open, the way data grids
// show it. It takes no keyboard focus.
class FilterButton : public QToolButton {
    Q_OBJECT
public:
    static constexpr int preferredWidth = 14;

    FilterButton(int column, QWidget* parent = nullptr);

    int column() const { return column_; }

    void setHot(bool hot);
    void setFiltered(bool filtered);
    bool filtered() const { return filtered_; }
    void setListOpen(bool open);
    bool listOpen() const { return listOpen_; }
    // Whether it is drawn.
    bool lit() const;

signals:
    // Pressed while its list is open: the list is to close, and nothing else happens.
    void dismissPressed();
    // The mouse came onto it or left it: whether it is drawn may have changed.
    void hoverChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int column_;
    bool hot_ = false;
    bool filtered_ = false;
    bool listOpen_ = false;
};

} // namespace grid
