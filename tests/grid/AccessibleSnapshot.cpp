// What a screen reader can learn of a grid, and what it is told meanwhile (AccessibleSnapshot.h).

#include "AccessibleSnapshot.h"

#include "grid/CellEditor.h"

#include <QAccessible>
#include <QAccessibleTableModelChangeEvent>
#include <QAccessibleTextInsertEvent>
#include <QRegularExpression>
#include <QScrollBar>

#include <cstring>

using namespace gridtest;

namespace accessibletest {

namespace {

// --- what a reader can ask, written down ------------------------------------------------------

QString stateText(QAccessible::State state) {
    quint64 bits = 0;
    static_assert(sizeof(state) == sizeof(bits));
    std::memcpy(&bits, &state, sizeof(bits));
    return QString::number(bits, 16);
}

QString rectText(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString interfacesText(QAccessibleInterface* a) {
    static const std::pair<QAccessible::InterfaceType, char> kinds[] = {
        {QAccessible::TextInterface, 't'},      {QAccessible::EditableTextInterface, 'e'},
        {QAccessible::ValueInterface, 'v'},     {QAccessible::ActionInterface, 'a'},
        {QAccessible::ImageInterface, 'i'},     {QAccessible::TableInterface, 'T'},
        {QAccessible::TableCellInterface, 'c'}, {QAccessible::HyperlinkInterface, 'h'},
    };
    QString text;
    for (const auto& [kind, letter] : kinds)
        if (a->interface_cast(kind))
            text += QLatin1Char(letter);
    return text;
}

// One object as the AT-SPI bridge reads it, without its place in the tree.
QString describe(QAccessibleInterface* a) {
    if (!a)
        return QStringLiteral("null");
    QStringList parts{QString::number(a->role(), 16)};
    for (const auto t : {QAccessible::Name, QAccessible::Description, QAccessible::Value,
                         QAccessible::Help, QAccessible::Accelerator})
        parts << QLatin1Char('"') + a->text(t) + QLatin1Char('"');
    parts << QStringLiteral("st=") + stateText(a->state())
          << QStringLiteral("rect=") + rectText(a->rect())
          << QStringLiteral("n=") + QString::number(a->childCount())
          << QStringLiteral("if=") + interfacesText(a)
          << QStringLiteral("valid=") + QString::number(a->isValid())
          << QStringLiteral("window=") + QString::number(a->window() != nullptr)
          << QStringLiteral("relations=") + QString::number(a->relations().size());
    if (QAccessibleActionInterface* actions = a->actionInterface())
        for (const QString& name : actions->actionNames())
            parts << QStringLiteral("action=") + name + QLatin1Char('/') +
                         actions->localizedActionName(name) + QLatin1Char('/') +
                         actions->localizedActionDescription(name) + QLatin1Char('/') +
                         actions->keyBindingsForAction(name).join(QLatin1Char('+'));
    return parts.join(QLatin1Char(' '));
}

// Names the objects a run meets by where they were first seen, so that two runs can be compared
// on which object is which: the same object asked for again, or a new one in its place.
struct Identities {
    QHash<QAccessible::Id, QString> seen;
    QString label;

    QString of(QAccessibleInterface* a, int index) {
        const QAccessible::Id id = QAccessible::uniqueId(a);
        auto known = seen.constFind(id);
        if (known == seen.constEnd())
            known = seen.insert(id, label + QLatin1Char('#') + QString::number(index));
        return *known;
    }
};

// Qt hands out a new header object for every question about a cell's headers; those are let go
// here. Cached children stay with their table.
void release(QAccessibleInterface* table, QAccessibleInterface* part) {
    if (part && table->child(table->indexOfChild(part)) != part)
        QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(part));
}

QString headersText(QAccessibleInterface* table, const QList<QAccessibleInterface*>& headers) {
    QStringList parts;
    for (QAccessibleInterface* h : headers) {
        parts << QString::number(table->indexOfChild(h)) + QLatin1Char(':') + describe(h);
        release(table, h);
    }
    return parts.join(QLatin1Char('|'));
}

// Everything a reader can learn from the table and its children.
QStringList snapshot(Fixture& f, Identities& ids, bool cellOpen) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(f.view);
    // The grid control around the table lists an open cell's editor too, which Qt's does not.
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(f.gridControl);
    QStringList gridChildren;
    for (int i = 0; i < grid->childCount(); ++i) {
        QAccessibleInterface* c = grid->child(i);
        if (c && (!cellOpen || c->object() != f.view->openCell().editor()))
            gridChildren << QStringLiteral("grid child %1 at=%2 %3 \"%4\"")
                                .arg(i)
                                .arg(grid->indexOfChild(c))
                                .arg(c->role(), 0, 16)
                                .arg(c->text(QAccessible::Name));
    }
    QString gridLine = describe(grid);
    gridLine.replace(QRegularExpression(QStringLiteral(" n=\\d+ ")),
                     QStringLiteral(" n=%1 ").arg(gridChildren.size()));
    QStringList lines;
    lines << QStringLiteral("table ") + describe(table)
          << QStringLiteral("parent is grid %1").arg(table->parent() == grid)
          << QStringLiteral("grid ") + gridLine << gridChildren;
    // The open cell's editor has the focus, which Qt's table does not know of.
    if (!cellOpen) {
        QAccessibleInterface* focus = table->focusChild();
        lines << QStringLiteral("focus %1 %2")
                     .arg(focus ? table->indexOfChild(focus) : -2)
                     .arg(describe(focus));
    }
    for (int i = 0; i < table->childCount(); ++i) {
        QAccessibleInterface* c = table->child(i);
        QString line = QStringLiteral("child %1 %2 at=%3 parent=%4 ")
                           .arg(i)
                           .arg(c ? ids.of(c, i) : QStringLiteral("-"))
                           .arg(c ? table->indexOfChild(c) : -2)
                           .arg(c && c->parent() == table);
        line += describe(c);
        if (QAccessibleTableCellInterface* cell = c ? c->tableCellInterface() : nullptr) {
            line += QStringLiteral(" cell=%1,%2 span=%3,%4 sel=%5 table=%6")
                        .arg(cell->rowIndex())
                        .arg(cell->columnIndex())
                        .arg(cell->rowExtent())
                        .arg(cell->columnExtent())
                        .arg(cell->isSelected())
                        .arg(cell->table() == table);
            line += QStringLiteral(" rowheader=") + headersText(table, cell->rowHeaderCells());
            line +=
                QStringLiteral(" columnheader=") + headersText(table, cell->columnHeaderCells());
        }
        lines << line;
    }
    // Past the last child too: readers ask for what is not there.
    const int columns = table->tableInterface()->columnCount() + 1;
    for (const int i :
         {table->childCount(), table->childCount() + 1, table->childCount() + columns}) {
        QAccessibleInterface* c = table->child(i);
        lines << QStringLiteral("beyond %1 %2 at=%3 %4")
                     .arg(i)
                     .arg(c ? ids.of(c, i) : QStringLiteral("-"))
                     .arg(c ? table->indexOfChild(c) : -2)
                     .arg(describe(c));
    }
    QAccessibleTableInterface* t = table->tableInterface();
    lines << QStringLiteral("rows=%1 columns=%2 caption=%3 summary=%4")
                 .arg(t->rowCount())
                 .arg(t->columnCount())
                 .arg(describe(t->caption()))
                 .arg(describe(t->summary()));
    QStringList selected;
    for (QAccessibleInterface* c : t->selectedCells())
        selected << QString::number(table->indexOfChild(c));
    auto numbers = [](const QList<int>& list) {
        QStringList parts;
        for (const int n : list)
            parts << QString::number(n);
        return parts.join(QLatin1Char(','));
    };
    lines << QStringLiteral("selected cells=%1 [%2] rows=%3 [%4] columns=%5 [%6]")
                 .arg(t->selectedCellCount())
                 .arg(selected.join(QLatin1Char(',')))
                 .arg(t->selectedRowCount())
                 .arg(numbers(t->selectedRows()))
                 .arg(t->selectedColumnCount())
                 .arg(numbers(t->selectedColumns()));
    // One past the ends as well: readers ask for what is not there too.
    for (int c = -1; c <= t->columnCount(); ++c)
        lines << QStringLiteral("column %1 \"%2\" sel=%3")
                     .arg(c)
                     .arg(t->columnDescription(c))
                     .arg(t->isColumnSelected(c));
    for (int r = -1; r <= t->rowCount(); ++r) {
        QString line = QStringLiteral("row %1 \"%2\" sel=%3 cells")
                           .arg(r)
                           .arg(t->rowDescription(r))
                           .arg(t->isRowSelected(r));
        for (int c = 0; c < t->columnCount(); ++c) {
            QAccessibleInterface* cell = r >= 0 && r < t->rowCount() ? t->cellAt(r, c) : nullptr;
            line += QLatin1Char(' ') + QString::number(cell ? table->indexOfChild(cell) : -2);
        }
        lines << line;
    }
    // What lies under the pointer, over the whole table and a little beyond.
    const QRect area =
        QRect(f.view->mapToGlobal(QPoint(0, 0)), f.view->size()).adjusted(-5, -5, 5, 5);
    QString hits = QStringLiteral("at");
    for (int y = area.top(); y < area.bottom(); y += 6)
        for (int x = area.left(); x < area.right(); x += 6) {
            QAccessibleInterface* hit = table->childAt(x, y);
            hits += QLatin1Char(' ') + QString::number(hit ? table->indexOfChild(hit) : -2);
        }
    lines << hits;
    return lines;
}

} // namespace

// --- what happens to a grid between two looks at it -------------------------------------------

namespace {

QString boolText(bool b) {
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

Step idle() {
    return [](Fixture&, QAccessibleInterface*) { return QString(); };
}

} // namespace

const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> all{
        {"moving around",
         {
             idle(),
             [](Fixture& f, QAccessibleInterface*) {
                 f.click(2, countColumn);
                 return QString();
             },
             [](Fixture&, QAccessibleInterface*) {
                 testsupport::pressKey(Qt::Key_Down);
                 testsupport::pressKey(Qt::Key_Right);
                 return QString();
             },
             [](Fixture& f, QAccessibleInterface*) {
                 f.button->setFocus();
                 return QString();
             },
         }},
        {"selecting through the table",
         {
             [](Fixture&, QAccessibleInterface* table) {
                 QAccessibleInterface* cell = table->tableInterface()->cellAt(1, nameColumn);
                 cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
                 return QString();
             },
             [](Fixture&, QAccessibleInterface* table) {
                 QAccessibleInterface* cell = table->tableInterface()->cellAt(0, nameColumn);
                 cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
                 return QString();
             },
             [](Fixture&, QAccessibleInterface* table) {
                 QAccessibleTableInterface* t = table->tableInterface();
                 return QStringList{boolText(t->selectRow(1)),   boolText(t->selectColumn(0)),
                                    boolText(t->unselectRow(0)), boolText(t->unselectColumn(0)),
                                    boolText(t->selectRow(9)),   boolText(t->unselectColumn(-1))}
                     .join(QLatin1Char(' '));
             },
         }},
        {"sorted and filtered",
         {
             [](Fixture& f, QAccessibleInterface*) {
                 f.clickHeader(countColumn);
                 return QString();
             },
             [](Fixture& f, QAccessibleInterface*) {
                 f.clickHeader(countColumn);
                 return QString();
             },
             [](Fixture& f, QAccessibleInterface*) {
                 f.view->proxyModel()->setRowFilter([](int row) { return row != 1; });
                 return QString();
             },
             [](Fixture& f, QAccessibleInterface*) {
                 f.view->proxyModel()->setRowFilter([](int) { return false; });
                 return QString();
             },
             [](Fixture& f, QAccessibleInterface*) {
                 f.view->proxyModel()->setRowFilter({});
                 return QString();
             },
         }},
        {"columns moved and hidden",
         {
             [](Fixture& f, QAccessibleInterface*) {
                 f.view->horizontalHeader()->moveSection(0, 2);
                 return QString();
             },
             [](Fixture& f, QAccessibleInterface*) {
                 f.view->horizontalHeader()->hideSection(countColumn);
                 return QString();
             },
             [](Fixture& f, QAccessibleInterface*) {
                 f.view->horizontalHeader()->showSection(countColumn);
                 f.view->horizontalHeader()->moveSection(2, 0);
                 return QString();
             },
         }},
        {"scrolled",
         {
             [](Fixture& f, QAccessibleInterface*) {
                 f.window.resize(190, 110);
                 QApplication::processEvents();
                 return QString();
             },
             [](Fixture& f, QAccessibleInterface*) {
                 f.view->horizontalScrollBar()->setValue(f.view->horizontalScrollBar()->maximum());
                 f.view->verticalScrollBar()->setValue(f.view->verticalScrollBar()->maximum());
                 QApplication::processEvents();
                 return QString();
             },
         }},
        {"rows added and taken away",
         {
             [](Fixture& f, QAccessibleInterface*) {
                 f.table.moveTo(1);
                 f.table.insert();
                 return QString();
             },
             [](Fixture& f, QAccessibleInterface*) {
                 f.table.cancel();
                 return QString();
             },
             [](Fixture& f, QAccessibleInterface*) {
                 f.table.append();
                 f.name->setAsText("epsilon");
                 f.table.post();
                 return QString();
             },
         }},
        {"a cell open and confirmed",
         {
             [](Fixture& f, QAccessibleInterface*) {
                 f.click(1, nameColumn);
                 testsupport::typeText(QStringLiteral("Zed"));
                 return QString();
             },
             [](Fixture&, QAccessibleInterface*) {
                 testsupport::pressKey(Qt::Key_Return);
                 return QString();
             },
         }},
        {"disabled, hidden, unbound",
         {
             [](Fixture& f, QAccessibleInterface*) {
                 f.view->setEnabled(false);
                 return QString();
             },
             [](Fixture& f, QAccessibleInterface*) {
                 f.view->setEnabled(true);
                 f.gridControl->hide();
                 return QString();
             },
             [](Fixture& f, QAccessibleInterface*) {
                 f.gridControl->show();
                 f.table.close();
                 return QString();
             },
             [](Fixture& f, QAccessibleInterface*) {
                 f.view->setDataSource(nullptr);
                 return QString();
             },
         }},
    };
    return all;
}

namespace {

// What the view announces about itself, as the bridge would take it.
QStringList* announced = nullptr;
QObject* announcer = nullptr;
// What an open cell's editor announces about its text: the change and who the bridge says it is.
QStringList* heardText = nullptr;

void recordText(QAccessibleEvent* event) {
    QAccessibleInterface* editor = event->accessibleInterface();
    QString change;
    if (event->type() == QAccessible::TextInserted)
        change = QStringLiteral("insert %1 \"%2\"")
                     .arg(static_cast<QAccessibleTextInsertEvent*>(event)->changePosition())
                     .arg(static_cast<QAccessibleTextInsertEvent*>(event)->textInserted());
    else if (event->type() == QAccessible::TextRemoved)
        change = QStringLiteral("remove");
    else if (event->type() == QAccessible::TextUpdated)
        change = QStringLiteral("update");
    else
        return;
    *heardText << QStringLiteral("%1 by %2 \"%3\" in %4")
                      .arg(change)
                      .arg(editor->role(), 0, 16)
                      .arg(editor->text(QAccessible::Name))
                      .arg(editor->parent() ? editor->parent()->role() : -1, 0, 16);
}

// What the bridge passes on to a screen reader of an open cell's editor: its focus, and its text
// and caret events, which it sends only for an object that offers a text.
QStringList* editorTold = nullptr;

void recordEditor(QAccessibleEvent* event) {
    QAccessibleInterface* editor = event->accessibleInterface();
    const bool text = editor && editor->textInterface();
    switch (event->type()) {
    case QAccessible::Focus:
        *editorTold << QStringLiteral("focus");
        break;
    case QAccessible::TextCaretMoved:
        if (text)
            *editorTold << QStringLiteral("caret");
        break;
    case QAccessible::TextInserted:
        if (text)
            *editorTold << QStringLiteral("insert \"%1\"")
                               .arg(
                                   static_cast<QAccessibleTextInsertEvent*>(event)->textInserted());
        break;
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
        if (text)
            *editorTold << QStringLiteral("change");
        break;
    default:
        break;
    }
}

} // namespace

void hearText(QStringList* into) {
    heardText = into;
}

void hearEditor(QStringList* into) {
    editorTold = into;
}

void recordAnnouncement(QAccessibleEvent* event) {
    if (heardText && qobject_cast<grid::CellEditor*>(event->object()))
        recordText(event);
    if (editorTold && qobject_cast<grid::CellEditor*>(event->object()))
        recordEditor(event);
    if (!announced || event->object() != announcer)
        return;
    QString line =
        QStringLiteral("event %1 child=%2 ").arg(event->type(), 0, 16).arg(event->child());
    if (event->type() == QAccessible::TableModelChanged) {
        const auto* change = static_cast<QAccessibleTableModelChangeEvent*>(event);
        line += QStringLiteral("change=%1 rows=%2-%3 columns=%4-%5 ")
                    .arg(change->modelChangeType())
                    .arg(change->firstRow())
                    .arg(change->lastRow())
                    .arg(change->firstColumn())
                    .arg(change->lastColumn());
    }
    QAccessibleInterface* target = event->accessibleInterface();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(announcer);
    *announced << line +
                      QString::number(target && target != table ? table->indexOfChild(target)
                                                                : -1) +
                      QLatin1Char(' ') + describe(target);
}

// Runs a scenario on a new grid and writes down what a reader learns after each step.
QStringList observe(const Scenario& scenario) {
    QStringList lines;
    Identities ids;
    Fixture f;
    QApplication::processEvents();
    announcer = f.view;
    announced = &lines;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(f.view);
    for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
        ids.label = QStringLiteral("step") + QString::number(i);
        lines << QStringLiteral("--- step %1: %2").arg(i).arg(scenario.steps[i](f, table));
        QApplication::processEvents();
        lines << snapshot(f, ids, f.view->openCell().isOpen());
    }
    announced = nullptr;
    announcer = nullptr;
    return lines;
}

// The first difference, with the lines before it, for the failure message.
QString firstDifference(const QStringList& expected, const QStringList& actual) {
    const qsizetype n = std::min(expected.size(), actual.size());
    for (qsizetype i = 0; i < n; ++i)
        if (expected[i] != actual[i])
            return QStringLiteral("line %1\n Qt:   %2\n grid: %3\n after: %4")
                .arg(i)
                .arg(expected[i], actual[i], i > 0 ? expected[i - 1] : QString());
    return QStringLiteral("Qt has %1 lines, the grid %2").arg(expected.size()).arg(actual.size());
}

} // namespace accessibletest
