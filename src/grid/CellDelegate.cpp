#include "CellDelegate.h"

#include "CellEditor.h"
#include "EditorHost.h"
#include "TableModel.h"
#include "TextFieldRule.h"

#include "application/GuardedConnect.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QToolTip>

namespace grid {

CellDelegate::CellDelegate(EditorHost& host, QObject* parent)
    : QStyledItemDelegate(parent)
    , host_(host) {}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
    // The editor holds the cell's text from the start: text set into it later is told to screen
    // readers as typed and as a move of its caret, before the editor has the keyboard, and a
    // reader told of those first never says that a cell opened (OpenCell::loadEditor).
    auto* editor = new CellEditor(index.data(Qt::EditRole).toString(), parent);
    editor->setFrame(false);
    editor->setAlignment(static_cast<Qt::Alignment>(index.data(Qt::TextAlignmentRole).toInt()));
    if (const QVariant limit = index.data(TableModel::TextLimitRole); limit.isValid())
        editor->setValidator(new TextFieldRule(limit.toInt(), editor));
    application::connectGuarded(editor, &CellEditor::userEdited, this,
                                [this, editor] { host_.editorEdited(editor); });
    application::connectGuarded(editor, &CellEditor::compositionEnded, this,
                                [this, editor] { host_.editorCompositionEnded(editor); });
    host_.editorOpened(editor, index);
    return editor;
}

void CellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        host_.loadEditor(line, index);
}

void CellDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const {
    // The host hands an editor's text to the field itself (OpenCell::handOver), so that a
    // refusal can keep the editor open; nothing goes through Qt's commit.
}

bool CellDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QLineEdit*>(object);
    if (!editor)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The editor's keys come before any shortcut of the window.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return ||
            key->key() == Qt::Key_Enter) {
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+Tab and the like belong to the window (switching child windows).
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            host_.editorKey(editor, EditorHost::EditorKey::Confirm);
            return true;
        case Qt::Key_Tab:
            host_.editorKey(editor, EditorHost::EditorKey::ConfirmNext);
            return true;
        case Qt::Key_Backtab:
            host_.editorKey(editor, EditorHost::EditorKey::ConfirmPrevious);
            return true;
        case Qt::Key_Escape:
            // Escape during a composition drops the composition, not the cell.
            if (auto* cell = qobject_cast<CellEditor*>(editor); cell && cell->composing())
                cell->cancelComposition();
            else
                host_.editorKey(editor, EditorHost::EditorKey::Abandon);
            return true;
        default:
            // Up, Down and the page keys reach the view, which moves the cursor and hands the
            // text over first.
            return false;
        }
    }
    default:
        // Notably FocusOut: the cell stays open and its text pending.
        return false;
    }
}

bool CellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                             const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (!event || !view || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = cell.widget ? cell.widget : view;
    const QStyle* style = widget->style();
    // The room the style leaves for the text, less the margins it draws it within.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const int room =
        style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget).width() - 2 * margin;
    if (!cell.text.isEmpty() && cell.fontMetrics.horizontalAdvance(cell.text) > room) {
        QToolTip::showText(event->globalPos(), cell.text, view->viewport(),
                           view->visualRect(index));
    } else {
        QToolTip::hideText();
        event->ignore();
    }
    return true;
}

void CellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The current row is tinted, so the eye finds it as the row indicator's mark does.
    const auto* view = qobject_cast<const QAbstractItemView*>(option->widget);
    const bool currentRow = view && index.row() == view->currentIndex().row();
    if (!(option->state & QStyle::State_Selected) && currentRow) {
        QColor tint = option->palette.color(QPalette::Highlight);
        tint.setAlpha(48);
        option->backgroundBrush = tint;
    }
}

} // namespace grid
