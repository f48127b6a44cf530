// A window with a grid over a small table, for looking at the control (its editing, navigator,
// sorting and filter) and driving it from outside as a screen reader or an automation tool would.

#include "application/Application.h"
#include "application/Guard.h"
#include "grid/DataSource.h"
#include "grid/Grid.h"
#include "grid/TableView.h"
#include "grid/accessible/AccessibleFactory.h"
#include "table/Field.h"
#include "table/MemTable.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    application::Application app(argc, argv);
    // Registers the grid's accessible interfaces before any grid widget is created, so that a
    // screen reader or automation tool querying the window gets them for the grid from the start.
    grid::installGridAccessibles();

    table::MemTable units("units");
    // Fields are added before open(), and their references are kept so that each row below can be
    // filled by writing through them.
    table::Field& name = units.addField("NAME", table::FieldType::Text, 50);
    table::Field& att = units.addField("ATT", table::FieldType::UInt16);
    table::Field& amount = units.addField("AMOUNT_A", table::FieldType::Int32);
    units.open();
    const struct {
        const char* name;
        int att; // -1: empty, for the filter's "(Blanks)"
        int amount;
    } rows[] = {{"Ополченец", 1, 0}, {"Копейщик", 2, 10},  {"Алебардиец", 3, -4},
                {"Лучник", 2, 250},  {"Арбалетчик", 1, 7}, {"Мечник", -1, 12}};
    // Each row goes through append, its field writes and post, so the table holds six posted rows
    // before the grid is bound.
    for (const auto& r : rows) {
        units.append();
        name.setAsText(r.name);
        if (r.att >= 0)
            att.setAsInteger(r.att);
        amount.setAsInteger(r.amount);
        units.post();
    }
    // Makes the first stored row current, so the grid opens on it.
    units.first();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Grid demo"));
    window.setFont(app.formFont());
    auto* layout = new QVBoxLayout(&window);
    // Parented to the window, so the data source is deleted with the window, together with the
    // grid that shows the table through it.
    auto* dsMain = new grid::DataSource(units, &window);
    dsMain->setObjectName(QStringLiteral("dsMain"));
    auto* grid = new grid::Grid(&window);
    grid::TableView* view = grid->view();
    view->setDataSource(dsMain);
    view->addColumn(QStringLiteral("Название"), QStringLiteral("NAME"), 120);
    view->addColumn(QStringLiteral("Сила атаки"), QStringLiteral("ATT"));
    // Read-only, so this column's cells cannot be opened for editing.
    view->addColumn(QStringLiteral("Атакует"), QStringLiteral("AMOUNT_A"), 70,
                    grid::Editing::ReadOnly);
    auto* button = new QPushButton(QStringLiteral("Сохранить"), &window);
    // The button stores a pending row edit. The guard gets any exception a refused value raises
    // from post, so the error does not leave the Qt slot.
    QObject::connect(button, &QPushButton::clicked, &window, [&units] {
        application::guarded([&units] {
            // Posts only while a row is being edited; in browse state there is no pending row to
            // store.
            if (units.editing())
                units.post();
        });
    });
    layout->addWidget(grid);
    layout->addWidget(button);
    window.resize(420, 240);
    window.show();
    // Locals are destroyed in reverse order after exec returns, so the window and its grid go
    // before the units table they show.
    return QApplication::exec();
}
