// One press of "Результат" through the real battle calculator window on the offscreen platform:
// a mouse click on btCalc, then the events it causes until the grid has drawn the nine rows with
// their new results. Two battles take turns, so that every press changes every row shown.

#include "RunningProgram.h"

#include "battle/ufBattle.h"
#include "catalogue/ufUnit.h"
#include "grid/TableModel.h"
#include "grid/TableView.h"
#include "shell/ufMain.h"
#include "table/Field.h"
#include "table/MemTable.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Attackers and defenders per sheet row, for the two battles.
void setAmounts(int battle) {
    table::MemTable& sheet = fBattle->mdMain;
    for (int row = 0; row < sheet.rowCount(); ++row) {
        sheet.moveTo(row);
        sheet.edit();
        fBattle->mdMainAMOUNT_A->setAsInteger(battle == 0 ? 10 + row : 30 - 2 * row);
        fBattle->mdMainAMOUNT_D->setAsInteger(battle == 0 ? 20 - row : 5 + 3 * row);
        sheet.post();
    }
    QCoreApplication::processEvents();
}

// LOST_A and LOST_D of every row as the grid's model gives them.
QStringList shownLosses() {
    const grid::TableModel* model = fBattle->GridTV->tableModel();
    QStringList losses;
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column : {2, 5})
            losses << model->index(row, column).data().toString();
    return losses;
}

void calculateInTheWindow(benchmark::State& state) {
    QStringList expected[2];
    for (int battle : {0, 1}) {
        setAmounts(battle);
        QTest::mouseClick(fBattle->btCalc, Qt::LeftButton);
        QCoreApplication::processEvents();
        expected[battle] = shownLosses();
    }
    if (expected[0] == expected[1]) {
        state.SkipWithError("the two battles give the same losses");
        return;
    }
    int battle = 0;
    for (auto _ : state) {
        state.PauseTiming();
        battle = 1 - battle;
        setAmounts(battle);
        state.ResumeTiming();
        QTest::mouseClick(fBattle->btCalc, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    if (shownLosses() != expected[battle])
        state.SkipWithError("the grid does not show the results of the last press");
}
BENCHMARK(calculateInTheWindow)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::RunningProgram program(argc, argv);
    if (!program.open(&TfMain::miBattle))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!program.boxes().isEmpty()) {
        std::fprintf(stderr, "error box: %s\n", qPrintable(program.boxes().front()));
        return 1;
    }
    return EXIT_SUCCESS;
}
