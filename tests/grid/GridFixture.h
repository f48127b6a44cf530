#pragma once

// The fixture both grid test suites drive: a window with a grid over a small table (a name, an
// unsigned 16-bit and a signed 32-bit number) and a button beside it, and what a person does to
// it: clicks, keys and typing, on the offscreen platform.

#include "grid/DataSource.h"
#include "grid/Grid.h"
#include "grid/Level.h"
#include "grid/Navigator.h"
#include "grid/ProxyModel.h"
#include "grid/TableModel.h"
#include "grid/TableView.h"
#include "table/Field.h"
#include "table/MemTable.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace gridtest {

using grid::Navigator;
using table::FieldValue;

constexpr int nameColumn = 0;
constexpr int countColumn = 1;
constexpr int amountColumn = 2;

struct Row {
    const char* name;
    std::optional<int> count;
    std::optional<int> amount;
};

// Four rows; sorted by COUNT they read delta (empty), beta, Gamma, Alpha.
inline const Row fixtureRows[] = {
    {"Alpha", 3, -5},
    {"beta", 1, 100000},
    {"Gamma", 2, std::nullopt},
    {"delta", std::nullopt, 7},
};

inline FieldValue numberOrNull(std::optional<int> v) {
    return v ? FieldValue(static_cast<std::int32_t>(*v)) : FieldValue();
}

// A window with the grid and a button beside it, bound to the fixture table.
struct Fixture {
    explicit Fixture(bool amountEditable = true) {
        name = &table.addField("NAME", table::FieldType::Text, 50);
        count = &table.addField("COUNT", table::FieldType::UInt16);
        amount = &table.addField("AMOUNT", table::FieldType::Int32);
        table.open();
        for (const Row& r : fixtureRows) {
            table.append();
            name->setAsText(r.name);
            count->setValue(numberOrNull(r.count));
            amount->setValue(numberOrNull(r.amount));
            table.post();
        }
        table.first();

        auto* layout = new QVBoxLayout(&window);
        source = new grid::DataSource(table, &window);
        gridControl = new grid::Grid(&window);
        view = gridControl->level()->view();
        view->setDataSource(source);
        view->addColumn(QStringLiteral("Название"), QStringLiteral("NAME"), 77, true);
        view->addColumn(QStringLiteral("Число"), QStringLiteral("COUNT"));
        view->addColumn(QStringLiteral("Сумма"), QStringLiteral("AMOUNT"), 70, amountEditable);
        button = new QPushButton(QStringLiteral("Кнопка"), &window);
        layout->addWidget(gridControl);
        layout->addWidget(button);
        modelTester = std::make_unique<QAbstractItemModelTester>(
            view->tableModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxyTester = std::make_unique<QAbstractItemModelTester>(
            view->proxyModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        window.resize(420, 260);
        window.show();
        QApplication::setActiveWindow(&window);
        view->setFocus();
    }

    Navigator* navigator() const { return gridControl->navigator(); }
    QToolButton* navButton(Navigator::Button b) const { return navigator()->button(b); }

    QModelIndex shown(int row, int column) const { return view->proxyModel()->index(row, column); }
    // The table row shown at a row of the view.
    int tableRowAt(int shownRow) const {
        return view->proxyModel()->mapToSource(shown(shownRow, 0)).row();
    }
    int viewTableRow() const { return view->proxyModel()->mapToSource(view->currentIndex()).row(); }

    void clickCell(int shownRow, int column) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(shown(shownRow, column)).center());
    }
    void clickHeader(int column) {
        QHeaderView* h = view->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2,
                                 h->height() / 2));
    }
    // Keys go where the keyboard focus is, as they would for a person.
    QWidget* keyTarget() const {
        QWidget* w = QApplication::focusWidget();
        return w ? w : view;
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(keyTarget(), k, modifiers);
    }
    void type(const QString& text) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            QString unit(text.at(i));
            if (text.at(i).isHighSurrogate() && i + 1 < text.size())
                unit += text.at(++i);
            const auto code = unit.size() == 1
                                  ? static_cast<Qt::Key>(unit.at(0).toUpper().unicode())
                                  : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, keyTarget(), code, unit, Qt::NoModifier);
        }
    }
    QString editorText() const {
        auto* line = qobject_cast<QLineEdit*>(view->openEditor());
        return line ? line->text() : QString();
    }
    QString shownText(int tableRow, int column) const {
        return view->tableModel()->index(tableRow, column).data().toString();
    }
    FieldValue stored(int tableRow, const table::Field* f) const {
        // The stored value, not a pending one: read while the row is not the one being edited.
        if (table.editing() && tableRow == table.currentRow())
            return storedWhileEditing.value_or(FieldValue());
        return table.valueAt(tableRow, f->index());
    }

    table::MemTable table{"fixture"};
    table::Field* name = nullptr;
    table::Field* count = nullptr;
    table::Field* amount = nullptr;
    QWidget window;
    grid::DataSource* source = nullptr;
    grid::Grid* gridControl = nullptr;
    grid::TableView* view = nullptr;
    QPushButton* button = nullptr;
    std::unique_ptr<QAbstractItemModelTester> modelTester;
    std::unique_ptr<QAbstractItemModelTester> proxyTester;
    std::optional<FieldValue> storedWhileEditing;
};

} // namespace gridtest
