// Reads arbitrary bytes as what a user and an input method do to a cell of a small grid (a name,
// a 16-bit and a 32-bit number): the cell is opened (F2, a typed key, a commit or a composition),
// then the input method commits, composes with attributes of every kind, replaces text around the
// cursor, cancels, and keys are pressed (Return, Escape, Tab, editing keys, letters) and the
// clipboard pasted. Each event goes straight to the open cell's editor, or to the view while no
// cell is open, on the offscreen platform; the input method is the tests' own, acting as IBus or
// as Wayland's text-input.
//
// After every step: no name, in the editor or stored, holds a control character, half of a
// surrogate pair or more than 50 code points, and the input method was never asked for anything
// while it delivered an event. At Return and Tab: what the cell showed (its composition
// included, as a name takes it) is what the field holds afterwards, or the text is refused in
// the error box and stays in the open cell. A composition that ends without a commit leaves
// the cell's text and the row's state as they were before it began. Any failure aborts with the
// input saved.

#include "support/ShownInCell.h"
#include "support/inputmethod/TestInputMethod.h"

#include "application/ErrorBox.h"
#include "grid/CellEditor.h"
#include "grid/DataSource.h"
#include "grid/Grid.h"
#include "grid/OpenCell.h"
#include "grid/ProxyModel.h"
#include "grid/TableModel.h"
#include "grid/TableView.h"
#include "table/DataError.h"
#include "table/Field.h"
#include "table/MemTable.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextCharFormat>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>

namespace {

using table::FieldValue;
using testsupport::TestInputContext;

constexpr int nameSize = 50;
constexpr int rowCount = 3;
constexpr int nameColumn = 0;
// Enough for any sequence worth trying; a longer input is read no further.
constexpr int stepLimit = 48;

[[noreturn]] void fail(const char* what, const QString& detail = {}) {
    std::fprintf(stderr, "\n*** %s\n    %s\n", what, qPrintable(detail.left(2000)));
    std::abort();
}

QString visible(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0) || c.isSurrogate())
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString describe(const FieldValue& v) {
    if (const auto* n = std::get_if<std::int32_t>(&v))
        return QString::number(*n);
    if (const auto* s = std::get_if<std::string>(&v))
        return visible(QString::fromStdString(*s));
    return QStringLiteral("null");
}

// A name as the rule allows it: written apart from the rule's own code, so that the two can
// disagree.
void checkName(const QString& name, const char* where) {
    int codePoints = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.category() == QChar::Other_Control)
            fail(where, QStringLiteral("a control character in ") + visible(name));
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            fail(where, QStringLiteral("half of a surrogate pair in ") + visible(name));
        ++codePoints;
    }
    if (codePoints > nameSize)
        fail(where, QStringLiteral("%1 code points in %2").arg(codePoints).arg(visible(name)));
}

// The characters the bytes choose from: what a user types, what trips the rules, and what an
// input method composes (a dead key, a combining accent, a character outside the basic plane).
const std::array<QString, 40>& alphabet() {
    static const std::array<QString, 40> characters{
        QStringLiteral("a"),      QStringLiteral("b"),      QStringLiteral("x"),
        QStringLiteral("X"),      QStringLiteral("$"),      QStringLiteral("-"),
        QStringLiteral("+"),      QStringLiteral("0"),      QStringLiteral("1"),
        QStringLiteral("7"),      QStringLiteral("9"),      QStringLiteral(" "),
        QStringLiteral("."),      QStringLiteral("f"),      QStringLiteral("А"),
        QStringLiteral("я"),      QStringLiteral("\u00e9"), QStringLiteral("\u00b4"),
        QStringLiteral("\u0301"), QStringLiteral("\t"),     QStringLiteral("\n"),
        QStringLiteral("\r"),     QStringLiteral("\r\n"),   QString(QChar(0x01)),
        QString(QChar(0x1F)),     QString(QChar(0x7F)),     QString(QChar(0x85)),
        QString(QChar(0x9F)),     QString(QChar(0xD835)),   QString(QChar(0xDD38)),
        QString(QChar(0xD800)),   QString(QChar(0xDFFF)),   QStringLiteral("\U0001D538"),
        QStringLiteral("😀"),      QString(QChar(0xFFFD)),   QStringLiteral("\u200b"),
        QStringLiteral("５"),     QStringLiteral("٣"),      QString(QChar(0)),
        QStringLiteral("中"),
    };
    return characters;
}

// The bytes, read from the front; zeros once they run out.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size)
        : data_(data)
        , size_(size) {}

    bool more() const { return at_ < size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    // A small signed number, for positions and lengths that may fall outside the text.
    int small(int range) { return static_cast<int>(static_cast<std::int8_t>(byte())) % range; }

    QString text() {
        const std::uint8_t head = byte();
        const auto& characters = alphabet();
        QString s;
        if (head & 0x80) {
            // One character again and again, past a name's size.
            const QString& one = characters[byte() % characters.size()];
            for (int i = 40 + (head & 0x3F); i > 0; --i)
                s += one;
            return s;
        }
        for (int i = head & 0x1F; i > 0; --i)
            s += characters[byte() % characters.size()];
        return s;
    }

    QList<QInputMethodEvent::Attribute> attributes(const QString& preedit) {
        QList<QInputMethodEvent::Attribute> list;
        const int length = static_cast<int>(preedit.size());
        for (int i = byte() % 4; i > 0; --i) {
            switch (byte() % 4) {
            case 0: {
                QTextCharFormat underline;
                underline.setFontUnderline(true);
                list.append({QInputMethodEvent::TextFormat, small(length + 3), small(length + 3),
                             underline});
                break;
            }
            case 1:
                list.append({QInputMethodEvent::Cursor, small(length + 3), byte() % 2, QVariant()});
                break;
            case 2:
                // Moves the editor's cursor and selection, as an input method may along with a
                // composition.
                list.append({QInputMethodEvent::Selection, small(64), small(8), QVariant()});
                break;
            default:
                list.append({QInputMethodEvent::TextFormat, 0, length, QTextCharFormat()});
                break;
            }
        }
        return list;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// The grid, made once: making a window and its grid costs more than a whole sequence.
struct World {
    World() {
        name = &table.addField("NAME", table::FieldType::Text, nameSize);
        count = &table.addField("COUNT", table::FieldType::UInt16);
        amount = &table.addField("AMOUNT", table::FieldType::Int32);
        table.open();
        for (int row = 0; row < rowCount; ++row) {
            table.append();
            table.post();
        }
        auto* layout = new QVBoxLayout(&window);
        auto* source = new grid::DataSource(table, &window);
        auto* gridControl = new grid::Grid(&window);
        view = gridControl->level()->view();
        view->setDataSource(source);
        view->addColumn(QStringLiteral("Название"), QStringLiteral("NAME"), 77);
        view->addColumn(QStringLiteral("Число"), QStringLiteral("COUNT"));
        view->addColumn(QStringLiteral("Сумма"), QStringLiteral("AMOUNT"));
        layout->addWidget(gridControl);
        window.resize(420, 200);
        window.show();
        // The input method commits into whatever has the keyboard: the window must have it.
        window.activateWindow();
        for (int i = 0; i < 100 && QGuiApplication::focusWindow() != window.windowHandle(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (QGuiApplication::focusWindow() != window.windowHandle())
            fail("the grid's window did not become active");
        // Painting would take most of the time, and shows nothing a check reads.
        window.setUpdatesEnabled(false);
        application::ErrorBox::setPresenter(
            [this](const QString&, const QString& text) { boxes.append(text); });
    }

    // The same three rows, no cell open, the view with the keyboard, nothing pending.
    void reset() {
        // Nothing the last sequence composed may reach the next one when the keyboard moves.
        TestInputContext& context = *TestInputContext::instance();
        context.setKind(TestInputContext::Kind::NeverCommitsOnRequest);
        context.clear();
        grid::OpenCell& cell = view->openCell();
        if (cell.isOpen())
            cell.abandon();
        if (table.editing())
            table.cancel();
        static const std::array<const char*, rowCount> names{"Alpha", "Бета", ""};
        for (int row = 0; row < rowCount; ++row) {
            const std::array<FieldValue, 3> values{
                FieldValue(std::string(names[row])), FieldValue(std::int32_t{row * 7}),
                row == 2 ? FieldValue() : FieldValue(std::int32_t{-5 + row})};
            bool same = true;
            for (int f = 0; f < 3; ++f)
                same = same && table.valueAt(row, f + 1) == values[f];
            if (same)
                continue;
            table.moveTo(row);
            table.edit();
            name->setValue(values[0]);
            count->setValue(values[1]);
            amount->setValue(values[2]);
            table.post();
        }
        boxes.clear();
        settle();
        view->setFocus(Qt::OtherFocusReason);
        if (QGuiApplication::focusObject() != view)
            fail("the view does not have the keyboard between inputs");
        if (view->openCell().isOpen() || table.editing())
            fail("the grid could not be set back between inputs");
        context.clear();
    }

    // What the event loop would run between two inputs: the open cell's deferred work and the
    // editors' deletions. Nothing comes from the window system that a step waits for, and asking
    // it would cost more than the step.
    static void settle() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    grid::CellEditor* editor() const {
        return qobject_cast<grid::CellEditor*>(view->openCell().editor());
    }
    QObject* target() const {
        QObject* cell = editor();
        return cell ? cell : view;
    }
    const table::Field& field(int column) const { return *view->tableModel()->field(column); }
    FieldValue stored(int row, int column) const {
        return table.valueAt(row, field(column).index());
    }
    QString shownText(int row, int column) const {
        const QModelIndex source = view->tableModel()->index(row, column);
        return view->proxyModel()->mapFromSource(source).data(Qt::EditRole).toString();
    }

    QWidget window;
    table::MemTable table{"fuzz"};
    table::Field* name = nullptr;
    table::Field* count = nullptr;
    table::Field* amount = nullptr;
    grid::TableView* view = nullptr;
    QStringList boxes;
};

World* world = nullptr;

// One sequence, step by step.
class Sequence {
public:
    Sequence(World& w, Reader& in)
        : w_(w)
        , in_(in)
        , context_(*TestInputContext::instance()) {}

    void run() {
        const std::uint8_t head = in_.byte();
        // IBus, or Wayland's text-input: both commit what they compose when asked to, which the
        // line editor does whenever its cursor moves.
        context_.setKind(head % 2 ? TestInputContext::Kind::AlwaysCommits
                                  : TestInputContext::Kind::CommitsWhileComposing);
        row_ = (head / 2) % rowCount;
        column_ = (head / 6) % 3;
        w_.view->setCurrentIndex(
            w_.view->proxyModel()->mapFromSource(w_.view->tableModel()->index(row_, column_)));
        for (int step = 0; step < stepLimit && in_.more(); ++step) {
            findCell();
            const std::uint8_t op = in_.byte();
            this->step(op);
            World::settle();
            if (trace())
                printState(op);
            checkAlways();
        }
    }

private:
    // BRENMO_FUZZ_TRACE=1 prints the cell after every step, to read a failing input by.
    static bool trace() {
        static const bool on = qEnvironmentVariableIntValue("BRENMO_FUZZ_TRACE") != 0;
        return on;
    }

    void printState(std::uint8_t op) const {
        const grid::CellEditor* cell = w_.editor();
        std::fprintf(stderr, "step %d (0x%02x): %s\n", op % 14, op,
                     cell ? qPrintable(QStringLiteral("open %1,%2 text %3 cursor %4 selection "
                                                      "%5+%6 composing %7 (%8) focus %9")
                                           .arg(row_)
                                           .arg(column_)
                                           .arg(visible(cell->text()))
                                           .arg(cell->cursorPosition())
                                           .arg(cell->selectionStart())
                                           .arg(cell->selectedText().size())
                                           .arg(cell->composing())
                                           .arg(visible(context_.composing()))
                                           .arg(cell->hasFocus() ? "cell" : "elsewhere"))
                          : "closed");
    }

    // The cell the steps work on: the open one, or the current one (Tab moves it).
    void findCell() {
        const grid::OpenCell& open = w_.view->openCell();
        const QModelIndex shown =
            open.isOpen() ? QModelIndex(open.index()) : w_.view->currentIndex();
        const QModelIndex cell = w_.view->proxyModel()->mapToSource(shown);
        if (!cell.isValid())
            fail("the grid has no current cell");
        row_ = cell.row();
        column_ = cell.column();
    }

    void step(std::uint8_t op) {
        switch (op % 14) {
        case 0: { // a commit
            QInputMethodEvent event;
            event.setCommitString(in_.text());
            send(event);
            break;
        }
        case 1:
        case 2: { // a composition
            const QString preedit = in_.text();
            QInputMethodEvent event(preedit, in_.attributes(preedit));
            send(event);
            break;
        }
        case 3: { // a commit that goes on composing
            const QString commit = in_.text();
            const QString preedit = in_.text();
            QInputMethodEvent event(preedit, in_.attributes(preedit));
            event.setCommitString(commit);
            send(event);
            break;
        }
        case 4: { // text replaced around the cursor: delete-surrounding, or a commit in its place
            const int start = in_.small(12);
            const int length = in_.byte() % 8;
            const QString commit = (op & 0x80) ? in_.text() : QString();
            QInputMethodEvent event;
            event.setCommitString(commit, start, length);
            send(event);
            break;
        }
        case 5: { // the composition dropped, nothing committed
            QInputMethodEvent event;
            send(event);
            break;
        }
        case 6:
            confirm(Qt::Key_Return);
            break;
        case 7:
            confirm(Qt::Key_Tab);
            break;
        case 8:
            key(Qt::Key_Escape);
            break;
        case 9: {
            static const std::array<Qt::Key, 8> editing{
                Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right,
                Qt::Key_Home,      Qt::Key_End,    Qt::Key_F2,   Qt::Key_Backspace};
            key(editing[(op >> 4) % editing.size()]);
            break;
        }
        case 10: { // a typed character
            const auto& characters = alphabet();
            const QString& c = characters[in_.byte() % characters.size()];
            key(static_cast<Qt::Key>(c.toUpper().toUcs4().value(0)), Qt::NoModifier, c);
            break;
        }
        case 11: { // the clipboard pasted into the open cell
            QGuiApplication::clipboard()->setText(in_.text());
            if (op & 0x80)
                key(Qt::Key_Insert, Qt::ShiftModifier);
            else
                key(Qt::Key_V, Qt::ControlModifier);
            break;
        }
        case 12:
            key(Qt::Key_A, Qt::ControlModifier);
            break;
        default:
            // The keyboard moves between the view and its open cell.
            if (grid::CellEditor* cell = w_.editor(); cell && (op & 0x80))
                cell->setFocus(Qt::OtherFocusReason);
            else
                w_.view->setFocus(Qt::OtherFocusReason);
            break;
        }
    }

    // What the cell holds before a composition begins, to compare with what it holds when the
    // composition ends with nothing committed.
    struct Before {
        QString text;
        bool editing = false;
    };

    void send(QInputMethodEvent& event) {
        grid::CellEditor* cell = w_.editor();
        const bool composing = cell && cell->composing();
        const bool commits = !event.commitString().isEmpty() || event.replacementLength() > 0;
        const bool composes = !event.preeditString().isEmpty();
        if (!composing && composes && !commits)
            before_ = Before{cell ? cell->text() : w_.shownText(row_, column_), w_.table.editing()};
        context_.send(event, w_.target());
        cell = w_.editor();
        if (composing && !commits && !composes)
            checkCancelled();
        else if (commits)
            // A commit that goes on composing begins a new composition after what it committed.
            before_ = cell && cell->composing()
                          ? std::optional(Before{cell->text(), w_.table.editing()})
                          : std::nullopt;
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = {}) {
        grid::CellEditor* cell = w_.editor();
        const bool cancels = key == Qt::Key_Escape && cell && cell->composing();
        // Any other key edits the text the composition would give back.
        if (!cancels)
            before_.reset();
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(w_.target(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(w_.target(), &release);
        if (cancels)
            checkCancelled();
    }

    void checkCancelled() {
        if (!before_)
            return;
        const Before before = *before_;
        before_.reset();
        const grid::CellEditor* cell = w_.editor();
        if (cell && cell->text() != before.text)
            fail("a composition cancelled changed the text",
                 visible(before.text) + QStringLiteral(" -> ") + visible(cell->text()));
        if (w_.table.editing() != before.editing)
            fail("a composition cancelled changed the row's state");
    }

    void confirm(Qt::Key which) {
        grid::CellEditor* cell = w_.editor();
        if (!cell) {
            key(which);
            return;
        }
        // Whether the commit of a composition beside selected text takes the selection away is
        // the line editor's to decide, and Qt's versions differ: the rules are checked then.
        if (cell->composing() && cell->hasSelectedText()) {
            key(which);
            before_.reset();
            return;
        }
        const QString text =
            testsupport::shownInCell(*cell, cell->composing() ? context_.composing() : QString(),
                                     column_ == nameColumn ? nameSize : 0);
        const FieldValue before = w_.stored(row_, column_);
        const qsizetype boxes = w_.boxes.size();
        std::optional<FieldValue> expected;
        try {
            expected = w_.field(column_).valueFromText(text.toStdString());
        } catch (const table::DataError&) {
        }
        key(which);
        before_.reset();
        const FieldValue after = w_.stored(row_, column_);
        if (w_.boxes.size() > boxes) {
            if (expected)
                fail("refused a text the field takes",
                     visible(text) + QStringLiteral(": ") + w_.boxes.last());
            if (after != before)
                fail("a refused text changed the field",
                     describe(before) + QStringLiteral(" -> ") + describe(after));
            const grid::CellEditor* open = w_.editor();
            if (!open || open->text() != text)
                fail("a refused text did not stay in the open cell",
                     visible(text) + QStringLiteral(" -> ") +
                         (open ? visible(open->text()) : QStringLiteral("closed")));
            return;
        }
        if (!expected)
            fail("took a text the field refuses",
                 visible(text) + QStringLiteral(" -> ") + describe(after));
        if (after != *expected)
            fail("stored other than the cell showed",
                 visible(text) + QStringLiteral(" -> ") + describe(after));
        if (which == Qt::Key_Return && w_.editor())
            fail("Return left the cell open");
    }

    void checkAlways() const {
        // A refused value of a block pasted on the view opens its own cell, wherever it is.
        const grid::OpenCell& open = w_.view->openCell();
        if (const grid::CellEditor* cell = w_.editor();
            cell && w_.view->proxyModel()->mapToSource(open.index()).column() == nameColumn)
            checkName(cell->text(), "the open name");
        for (int row = 0; row < rowCount; ++row) {
            const FieldValue v = w_.stored(row, nameColumn);
            if (const auto* s = std::get_if<std::string>(&v))
                checkName(QString::fromStdString(*s), "a stored name");
        }
        if (context_.nestedRequests() > 0)
            fail("the input method was asked again while it delivered an event");
    }

    World& w_;
    Reader& in_;
    TestInputContext& context_;
    int row_ = 0;
    int column_ = 0;
    std::optional<Before> before_;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_IM_MODULE", "brenmo-test");
    // Made once and never freed: Qt's application object outlives every input.
    static QApplication* application = new QApplication(*argc, *argv);
    static_cast<void>(application);
    if (!TestInputContext::instance())
        fail("the tests' input method was not loaded");
    world = new World;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    world->reset();
    Reader in(data, size);
    Sequence(*world, in).run();
    return 0;
}
