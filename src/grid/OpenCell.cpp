#include "OpenCell.h"

#include "CellEditor.h"
#include "ProxyModel.h"
#include "TableModel.h"

#include "application/ErrorBox.h"
#include "application/Guard.h"
#include "table/MemTable.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTimer>

namespace grid {

OpenCell::OpenCell(TableModel& model, const ProxyModel& proxy, OpenCellHost& host)
    : model_(model)
    , proxy_(proxy)
    , host_(host) {}

bool OpenCell::isOpen() const {
    return editor_ && index_.isValid();
}

QLineEdit* OpenCell::editor() const {
    return isOpen() ? editor_.data() : nullptr;
}

void OpenCell::editorOpened(QLineEdit* editor, const QModelIndex& index) {
    editor_ = editor;
    index_ = index;
    loaded_ = false;
    modified_ = false;
}

void OpenCell::loadEditor(QLineEdit* editor, const QModelIndex& index) {
    if (editor != editor_ || loaded_)
        return;
    // The editor was made with the cell's text; setting it again would tell a screen reader of a
    // change before the editor has the keyboard.
    const QString text = index.data(Qt::EditRole).toString();
    if (editor->text() != text)
        editor->setText(text);
    loaded_ = true;
}

void OpenCell::editorEdited(QLineEdit* editor) {
    if (editor != editor_)
        return;
    modified_ = true;
    // Typing puts the row into the edit state at once, so the row indicator shows it and the
    // table asks for the open cell before it posts or moves.
    application::guarded([&] {
        table::MemTable* t = model_.table();
        if (t && t->active() && !t->editing())
            t->edit();
    });
}

void OpenCell::editorKey(QLineEdit* editor, EditorKey key) {
    if (editor != editor_ || !isOpen())
        return;
    switch (key) {
    case EditorKey::Confirm:
        confirm();
        break;
    case EditorKey::ConfirmNext:
        handOverAndMove(1);
        break;
    case EditorKey::ConfirmPrevious:
        handOverAndMove(-1);
        break;
    case EditorKey::Abandon:
        abandon();
        break;
    }
}

void OpenCell::handOverAndMove(int step) {
    if (confirm())
        host_.moveAcross(step);
}

void OpenCell::handOver() {
    if (!editor_)
        return;
    // What is being composed shows in the cell: it goes over with the rest, as when the keyboard
    // moves on.
    if (auto* cell = qobject_cast<CellEditor*>(editor_.data()))
        cell->commitComposition();
    if (!editor_)
        return;
    const QModelIndex cell = proxy_.mapToSource(index_);
    if (!isOpen() || !modified_ || !model_.writable(cell)) {
        abandon();
        return;
    }
    model_.setFieldText(cell, editor_->text());
    abandon();
}

bool OpenCell::confirm() noexcept {
    if (application::guarded([&] { handOver(); }))
        return true;
    application::guarded([this] { keepForCorrection(); });
    return false;
}

void OpenCell::showRefusal(const std::string& message) noexcept {
    application::guarded([&] {
        application::ErrorBox::show(
            QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
    });
    application::guarded([this] { keepForCorrection(); });
}

void OpenCell::keepForCorrection() {
    refocus();
    // Typing replaces the refused text; an arrow key keeps it for correcting.
    if (QLineEdit* line = editor())
        line->selectAll();
}

void OpenCell::abandon() noexcept {
    QLineEdit* editor = editor_;
    const QPersistentModelIndex index = index_;
    editor_ = nullptr;
    index_ = QPersistentModelIndex();
    loaded_ = false;
    modified_ = false;
    // An editor whose row is gone was released by the view already.
    if (editor && index.isValid())
        host_.releaseEditor(editor);
}

void OpenCell::refocus() {
    QLineEdit* line = editor();
    if (!line)
        return;
    // Back from the error box, the user goes on typing into the refused text; without a window
    // manager nothing else gives the window the keyboard again.
    if (!line->isActiveWindow() && !QApplication::activeModalWidget())
        line->activateWindow();
    line->setFocus(Qt::OtherFocusReason);
}

void OpenCell::typeText(const QString& text) {
    QLineEdit* line = editor();
    if (!line)
        return;
    loaded_ = true;
    line->setText(text);
    editorEdited(line);
}

void OpenCell::forwardKey(QEvent* event) {
    if (forwarding_) {
        if (event)
            event->accept();
        return;
    }
    const QScopedValueRollback<bool> forwarding(forwarding_, true);
    refocus();
    if (event && event->type() == QEvent::KeyPress && editor())
        QCoreApplication::sendEvent(editor_, event);
}

void OpenCell::forwardInputMethod(QInputMethodEvent* event) {
    QLineEdit* line = editor();
    if (!line) {
        event->ignore();
        return;
    }
    QCoreApplication::sendEvent(line, event);
}

bool OpenCell::composing() const {
    const auto* cell = qobject_cast<const CellEditor*>(editor());
    return cell && cell->composing();
}

void OpenCell::editorCompositionEnded(QLineEdit* editor) {
    if (editor != editor_ || !isOpen() || !host_.hasKeyboard())
        return;
    QTimer::singleShot(0, editor, [this] { takeKeyboardFromView(); });
}

void OpenCell::takeKeyboardFromView() {
    // Only if nothing else took the keyboard meanwhile, and no new composition began.
    if (isOpen() && !composing() && host_.hasKeyboard())
        editor_->setFocus(Qt::OtherFocusReason);
}

} // namespace grid
