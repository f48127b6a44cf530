#pragma once

// The fixture both grid test suites drive: a window with a grid over a small table (a name, an
// unsigned 16-bit and a signed 32-bit number) and a button beside it.

#include "grid/DataSource.h"
#include "grid/Grid.h"
#include "grid/Navigator.h"
#include "grid/ProxyModel.h"
#include "grid/TableModel.h"
#include "grid/TableView.h"
#include "grid/accessible/AccessibleFactory.h"
#include "grid/filter/FilterButton.h"
#include "grid/filter/FilterController.h"
#include "grid/filter/FilterList.h"
#include "table/Field.h"
#include "table/MemTable.h"

#include "support/GridDriver.h"
#include "support/UserInput.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>
#include <vector>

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

// Everything sorting and filtering must leave alone: every value of every row in stored order
// (RecId included), the current row and the state.
struct TableSnapshot {
    explicit TableSnapshot(const table::MemTable& t)
        : current(t.currentRow())
        , state(t.state()) {
        for (int r = 0; r < t.rowCount(); ++r) {
            std::vector<FieldValue> values;
            for (int c = 0; c < t.fieldCount(); ++c)
                values.push_back(t.valueAt(r, c));
            rows.push_back(values);
        }
    }
    bool operator==(const TableSnapshot&) const = default;

    std::vector<std::vector<FieldValue>> rows;
    int current;
    table::TableState state;
};

// A window with the grid and a button beside it, bound to the fixture table, and the grid used
// as a person uses it.
struct Fixture : testsupport::GridDriver {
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

        grid::installGridAccessibles();
        auto* layout = new QVBoxLayout(&window);
        source = new grid::DataSource(table, &window);
        gridControl = new grid::Grid(&window);
        view = gridControl->level()->view();
        view->setDataSource(source);
        view->addColumn(QStringLiteral("Название"), QStringLiteral("NAME"), 77);
        view->addColumn(QStringLiteral("Число"), QStringLiteral("COUNT"));
        view->addColumn(QStringLiteral("Сумма"), QStringLiteral("AMOUNT"), 70,
                        amountEditable ? grid::Editing::Allowed : grid::Editing::ReadOnly);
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

    grid::FilterController* filter() const { return gridControl->filter(); }
    // The names of the rows shown, top to bottom.
    QStringList shownNames() const { return columnTexts(nameColumn); }
    // Clicks a column's filter button and gives the list it drops down; null when none shows.
    grid::FilterList* dropDown(int column) const {
        QTest::mouseClick(filter()->button(column), Qt::LeftButton);
        grid::FilterList* list = filter()->list();
        return list && list->isVisible() ? list : nullptr;
    }

    // The text the model gives a cell of a table row, whatever the view's order.
    QString modelText(int tableRow, int column) const {
        return view->tableModel()->index(tableRow, column).data().toString();
    }

    table::MemTable table{"fixture"};
    table::Field* name = nullptr;
    table::Field* count = nullptr;
    table::Field* amount = nullptr;
    QWidget window;
    grid::DataSource* source = nullptr;
    grid::Grid* gridControl = nullptr;
    QPushButton* button = nullptr;
    std::unique_ptr<QAbstractItemModelTester> modelTester;
    std::unique_ptr<QAbstractItemModelTester> proxyTester;
};

} // namespace gridtest
