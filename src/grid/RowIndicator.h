#pragma once

#include <QHeaderView>

namespace grid {

// The narrow column left of the rows: a triangle marks the table's current row, an I-beam the
// row being edited, a star a row being inserted. Its rows are as high as the grid's font needs. The
// marks are the model's RowStateRole; the same state is the header's accessible text. Clicking a
// row asks for that row.
class RowIndicator : public QHeaderView {
    Q_OBJECT
public:
    static constexpr int indicatorWidth = 12;

    explicit RowIndicator(QWidget* parent = nullptr);

signals:
    void rowPressed(int viewRow);

private:
    // The rows' height in the grid's font: the view's, whose child the indicator is.
    void fitRowsToFont();

protected:
    void changeEvent(QEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace grid
