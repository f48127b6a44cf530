#include "Actions.h"

#include "ActionLog.h"
#include "Invariants.h"
#include "Program.h"
#include "UserTexts.h"

#include "support/ShownInCell.h"
#include "support/UserInput.h"
#include "support/inputmethod/TestInputContext.h"

#include "catalogue/UnitCatalogue.h"
#include "grid/CellEditor.h"
#include "grid/OpenCell.h"
#include "grid/ProxyModel.h"
#include "grid/TableModel.h"
#include "grid/TableView.h"
#include "table/MemTable.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTextCharFormat>

namespace randomuse {

using testsupport::keyTarget;
using testsupport::pressKey;
using testsupport::settle;
using testsupport::TestInputContext;

namespace {

// How the composition is drawn and where its cursor stands: mostly as the real input methods
// send it (underlined, the cursor at its end), sometimes ranges that fall outside it, and now
// and then a selection in the editor's text, which an input method may set with a composition.
QList<QInputMethodEvent::Attribute> attributesFor(Random& random, const QString& preedit) {
    const int length = static_cast<int>(preedit.size());
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    if (random.percent(60))
        return {{QInputMethodEvent::TextFormat, 0, length, underline},
                {QInputMethodEvent::Cursor, length, 1, QVariant()}};
    QList<QInputMethodEvent::Attribute> attributes;
    for (int i = random.below(4); i > 0; --i) {
        switch (random.below(3)) {
        case 0:
            attributes.append({QInputMethodEvent::TextFormat, random.below(length + 3) - 1,
                               random.below(length + 3), underline});
            break;
        case 1:
            attributes.append({QInputMethodEvent::Cursor, random.below(length + 3) - 1,
                               random.below(2), QVariant()});
            break;
        default:
            if (random.percent(30))
                attributes.append({QInputMethodEvent::Selection, random.below(12),
                                   random.below(6) - 2, QVariant()});
            break;
        }
    }
    return attributes;
}

grid::TableView* viewWithKeyboard(const Program& program) {
    for (QMdiSubWindow* form : {program.units, program.battle}) {
        grid::TableView* view = program.viewOf(form);
        const QWidget* target = keyTarget();
        if (view->openCell().isOpen() && (target == view || target == view->openCell().editor()))
            return view;
    }
    return nullptr;
}

// Whether a composition shows where the keyboard is: in a line editor, or in a view's open cell.
bool showsComposition(QWidget* focus) {
    if (auto* view = qobject_cast<grid::TableView*>(focus))
        return view->openCell().composing();
    return qobject_cast<QLineEdit*>(focus) != nullptr;
}

} // namespace

// The input method at work: a cell opened first or not, then a few of its events, and the cell
// (if one is open) confirmed or left as a person leaves it.
void RandomUser::inputMethodAction() {
    const bool wayland = random_.percent(50);
    TestInputContext::instance()->setKind(wayland ? TestInputContext::Kind::AlwaysCommits
                                                  : TestInputContext::Kind::CommitsWhileComposing);
    log_.add(wayland ? QStringLiteral("input method as text-input")
                     : QStringLiteral("input method as IBus"));
    QMdiSubWindow* form = someForm();
    if (random_.percent(60)) {
        // Opened by typing, F2 or a double click; or, with nothing typed over it, only made
        // current, so that the input method's first event opens it.
        const QModelIndex shown = someCell(form);
        if (shown.isValid()) {
            const bool isName = form == program_.units && shown.column() == 0;
            typeInto(form, shown,
                     random_.percent(40) ? QString()
                                         : (isName ? nameText(random_) : numberText(random_)));
        }
    }
    for (int i = 1 + random_.below(4); i > 0; --i) {
        sendInputMethodEvent();
        settle();
        invariants_.checkInputMethod();
    }
    // A composition that nothing shows (a read-only cell's, a button's) is one the person never
    // saw: Escape drops it in the input method, before it could land in a cell chosen later.
    TestInputContext& context = *TestInputContext::instance();
    if (!context.composing().isEmpty() && !showsComposition(QApplication::focusWidget())) {
        log_.add(QStringLiteral("Escape to the input method"));
        context.cancelComposition();
        settle();
    }
    finishCell(form);
}

// One event, to whatever has the keyboard; where that is a view with an open cell, sometimes
// straight to the cell's editor, as the view passes it on.
void RandomUser::sendInputMethodEvent() {
    TestInputContext& context = *TestInputContext::instance();
    QObject* target = nullptr;
    const QWidget* focus = QApplication::focusWidget();
    QString where =
        focus ? QStringLiteral("the %1 '%2'")
                    .arg(QString::fromLatin1(focus->metaObject()->className()), focus->objectName())
              : QStringLiteral("no widget");
    if (auto* view = qobject_cast<grid::TableView*>(QApplication::focusWidget());
        view && view->openCell().isOpen() && random_.percent(50)) {
        target = view->openCell().editor();
        where = QStringLiteral("the open cell");
    }
    ++inputMethodEvents_;
    const QString text = inputMethodText(random_);
    switch (random_.weighted({30, 30, 10, 12, 6, 12})) {
    case 0: {
        log_.add(QStringLiteral("commit %1 to %2").arg(described(text), where));
        QInputMethodEvent event;
        event.setCommitString(text);
        context.send(event, target);
        break;
    }
    case 1: {
        log_.add(QStringLiteral("compose %1 in %2").arg(described(text), where));
        QInputMethodEvent event(text, attributesFor(random_, text));
        context.send(event, target);
        break;
    }
    case 2: {
        const QString next = inputMethodText(random_);
        log_.add(QStringLiteral("commit %1 and compose %2 in %3")
                     .arg(described(text), described(next), where));
        QInputMethodEvent event(next, attributesFor(random_, next));
        event.setCommitString(text);
        context.send(event, target);
        break;
    }
    case 3: {
        // Delete-surrounding: mostly the characters before the cursor, as a composition ends.
        const int length = 1 + random_.below(3);
        const int offset = random_.percent(80) ? -length : random_.below(3) - 1;
        log_.add(QStringLiteral("delete %1 from %2 in %3").arg(length).arg(offset).arg(where));
        QInputMethodEvent event;
        event.setCommitString(QString(), offset, length);
        context.send(event, target);
        break;
    }
    case 4: {
        const int length = 1 + random_.below(3);
        log_.add(QStringLiteral("replace %1 before the cursor by %2 in %3")
                     .arg(length)
                     .arg(described(text), where));
        QInputMethodEvent event;
        event.setCommitString(text, -length, length);
        context.send(event, target);
        break;
    }
    default: {
        log_.add(QStringLiteral("drop the composition in %1").arg(where));
        QInputMethodEvent event;
        context.send(event, target);
        break;
    }
    }
    if (const grid::TableView* view = viewWithKeyboard(program_)) {
        const auto* cell = qobject_cast<const grid::CellEditor*>(view->openCell().editor());
        log_.add(QStringLiteral("the cell holds %1, cursor at %2, %3 selected%4")
                     .arg(described(cell->text()))
                     .arg(cell->cursorPosition())
                     .arg(cell->selectedText().size())
                     .arg(cell->composing()
                              ? QStringLiteral(", composing %1").arg(described(context.composing()))
                              : QString()));
    }
}

// Text pasted into an open cell with its own keys, no Escape first: a name takes it as typed, cut
// to the room left; a number cell takes it as it is.
void RandomUser::pasteIntoOpenCell() {
    QMdiSubWindow* form = someForm();
    const QModelIndex shown = someCell(form);
    if (!shown.isValid()) {
        log_.add(QStringLiteral("no row shown in %1").arg(form->objectName()));
        return;
    }
    const bool isName = form == program_.units && shown.column() == 0;
    if (!typeInto(form, shown, isName ? nameText(random_) : numberText(random_)))
        return;
    grid::TableView* view = program_.viewOf(form);
    if (!view->openCell().isOpen()) {
        log_.add(QStringLiteral("F2"));
        pressKey(Qt::Key_F2);
    }
    QLineEdit* editor = view->openCell().editor();
    if (!editor || keyTarget() != editor) {
        log_.add(QStringLiteral("the cell did not open"));
        return;
    }
    switch (random_.below(4)) {
    case 0:
        log_.add(QStringLiteral("Ctrl+A"));
        pressKey(Qt::Key_A, Qt::ControlModifier);
        break;
    case 1:
        log_.add(QStringLiteral("Home"));
        pressKey(Qt::Key_Home);
        break;
    default:
        break;
    }
    const QString text = cellPasteText(random_);
    QGuiApplication::clipboard()->setText(text);
    const bool byShiftInsert = random_.percent(30);
    log_.add(QStringLiteral("%1 of %2")
                 .arg(byShiftInsert ? QStringLiteral("Shift+Insert") : QStringLiteral("Ctrl+V"),
                      described(text)));
    // Pasted text lands as a commit does: in place of the selection, at the cursor; nothing
    // pasted still takes the selection away.
    // A cell kept open after a refusal takes the typing and the paste, whichever was aimed at.
    const bool intoName = !view->tableModel()->isNumeric(view->openCell().index().column());
    QString expected = testsupport::shownInCell(*editor, text, intoName ? catalogue::nameSize : 0);
    if (text.isEmpty() && editor->hasSelectedText())
        expected.remove(editor->selectionStart(), editor->selectedText().size());
    pressKey(byShiftInsert ? Qt::Key_Insert : Qt::Key_V,
             byShiftInsert ? Qt::ShiftModifier : Qt::ControlModifier);
    settle();
    ++cellPastes_;
    if (editor == view->openCell().editor())
        require(editor->text() == expected,
                QStringLiteral("the open cell shows %1, not %2")
                    .arg(described(editor->text()), described(expected)));
    finishCell(form);
}

void RandomUser::confirmCell() {
    log_.add(QStringLiteral("Enter"));
    grid::TableView* view = viewWithKeyboard(program_);
    // A cell whose row is no longer the table's current one closes without setting anything.
    if (!view || view->proxyModel()->mapToSource(view->openCell().index()).row() !=
                     view->table()->currentRow()) {
        pressKey(Qt::Key_Return);
        return;
    }
    const auto* cell = qobject_cast<const grid::CellEditor*>(view->openCell().editor());
    // Where a composition stands beside selected text, whether its commit takes the selection
    // away is the line editor's to decide, and Qt's versions differ: only the rules of the field
    // are checked then (checkViews, checkTables).
    if (cell && cell->composing() && cell->hasSelectedText()) {
        pressKey(Qt::Key_Return);
        return;
    }
    const QString composing =
        cell && cell->composing() ? TestInputContext::instance()->composing() : QString();
    const ConfirmExpectation expected = invariants_.expectConfirm(*view, composing);
    log_.add(QStringLiteral("the cell shows %1").arg(described(expected.shown)));
    const qsizetype boxesBefore = boxes_.size();
    pressKey(Qt::Key_Return);
    settle();
    invariants_.checkConfirm(*view, expected, boxes_.mid(boxesBefore));
}

} // namespace randomuse
