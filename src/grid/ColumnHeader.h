#pragma once

#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

namespace grid {

// The width a number column gets unless it is given one: ten times the width of the digit "0"
// in the grid's font, plus 4.
inline constexpr int defaultNumberWidth = -1;
// No column is ever narrower.
inline constexpr int minimumColumnWidth = 20;

// The column headers of a table view: captions that sort on a click (again for descending),
// move by dragging and resize with the mouse, never below the minimum column width. It opens
// with no sort column, so the rows show in stored order until the user sorts.
//
// A column's filter button is a widget of its own laid over the header's right edge (a button
// drawn in a header is nothing a screen reader can reach); the header tells where it goes and
// keeps the caption and the sort arrow clear of it while it shows. The middle of a section is
// always its caption's, so that a click there sorts however narrow the column, and the caption
// keeps at least its first character (elided) in every state. A caption cut short shows whole
// as a tooltip while the mouse rests on it, as a cell's text does.
class ColumnHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit ColumnHeader(QWidget* parent = nullptr);

    // Where a button of at most `width` pixels sits over a section, in the viewport's
    // coordinates: at its right edge, clear of the grips that resize it and of the section's
    // middle, narrower where the section is narrow. Empty when there is no room or the section
    // is hidden.
    QRect buttonRect(int logicalIndex, int width) const;
    // Keeps the caption and sort arrow of a section left of its button's place, or not.
    void setButtonShown(int logicalIndex, bool shown, int width);

    // The section under the mouse, or -1; none while a mouse button is held (a move or a resize
    // is being dragged).
    int hoveredSection() const { return hovered_; }

    // Gives a section the width its column was declared with: pixels, never below the minimum,
    // or defaultNumberWidth for the width of a number in the grid's font, which follows the
    // font.
    void declareWidth(int logicalIndex, int declaredWidth);
    // The default width of a number column in the grid's font.
    int numberColumnWidth() const;

    // Its height as Qt's, its width the sections' length; see the definition for why.
    QSize sizeHint() const override;

signals:
    void hoveredSectionChanged(int logicalIndex);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void changeEvent(QEvent* event) override;
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
    bool viewportEvent(QEvent* event) override;

private:
    // Where a section's caption and sort arrow go, in the viewport's coordinates.
    struct Parts {
        QRect caption;
        QRect arrow;
    };
    Parts parts(const QStyleOptionHeader& option, int logicalIndex, const QRect& button) const;
    // Where the section's filter button lies while it shows, else an empty rectangle.
    QRect shownButton(int logicalIndex) const;
    // Whether the caption is drawn cut short (elided) where it stands now.
    bool captionCut(int logicalIndex) const;
    // The fewest pixels the caption is drawn in: its first character and an ellipsis, or all of
    // it when that is shorter.
    int captionFloor(int logicalIndex) const;
    int captionWidth(int logicalIndex) const;
    QString caption(int logicalIndex) const;
    // Whether the model gives the section a size, font or picture of its own, which Qt measures.
    bool sizedByModel(int logicalIndex) const;
    void setHovered(int logicalIndex);

    // The font the grid's widths are measured in: the view's, whose child the header is.
    QFontMetrics gridFontMetrics() const;
    void applyDeclaredWidth(int logicalIndex);

    std::vector<int> buttonWidths_;   // by logical index; 0 where no button shows
    std::vector<int> declaredWidths_; // by logical index
    // What sectionSizeFromContents measured, by caption, for the current font and style.
    mutable QHash<QString, QSize> captionSizes_;
    mutable bool captionSizesWithArrow_ = false;
    int hovered_ = -1;
    mutable bool bare_ = false;
};

} // namespace grid
