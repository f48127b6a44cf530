#pragma once

#include <QItemSelectionModel>

#include <functional>

namespace grid {

// The view's current cell, with two rules: whoever owns the view may refuse a change of the
// current cell (an open cell whose text is refused keeps the cursor where it is), and the
// selection is always the current cell and nothing else.
//
// Every move Qt's view makes for the user (a click, a key, a drag, a header click) goes through
// setCurrentIndex, which is why the refusal lives here and not in the view's event handlers.
class CursorSelectionModel : public QItemSelectionModel {
    Q_OBJECT
public:
    // Answers whether the current cell may become `target`; it must not throw.
    using Gate = std::function<bool(const QModelIndex& target)>;

    explicit CursorSelectionModel(QAbstractItemModel* model, QObject* parent = nullptr);

    void setGate(Gate gate);

    void setCurrentIndex(const QModelIndex& index, SelectionFlags command) override;
    using QItemSelectionModel::select;
    void select(const QItemSelection& selection, SelectionFlags command) override;

private:
    Gate gate_;
};

} // namespace grid
