#pragma once

#include <QStyledItemDelegate>

namespace grid {

class EditorHost;

// Draws the cells and makes their editors: a line editor aligned like the cell, held to a name's
// rule for a text field (TextFieldRule). Qt's delegate hands an editor's text to the model and
// closes it on every focus-out, and moves on even when the model refuses the text; this one never
// commits by itself. It tells its host about the keys that end an editor and leaves a focus-out
// alone, so a cell stays open while the user is in another control or window.
class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CellDelegate(EditorHost& host, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

    // A cell whose text does not fit its column shows it whole as a tooltip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    EditorHost& host_;
};

} // namespace grid
