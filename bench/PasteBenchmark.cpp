// A large clipboard pasted into the unit types window's grid (Ctrl+V on its top-left cell), on
// the offscreen platform: the time the paste takes and the memory it needs on top of the idle
// program holding the text. Each case runs in a process of its own, so that one case's peak
// cannot hide the next one's; next to the paste stands the time of one plain pass over the text
// (counting its tabs and line ends), the least any reading of it costs.
//
//   paste_benchmark            every case, one table
//   paste_benchmark CASE       one case (what the table is made of)

#include "RunningProgram.h"

#include "catalogue/ufUnit.h"
#include "grid/TableView.h"
#include "shell/ufMain.h"
#include "table/MemTable.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Case {
    const char* name;
    const char* shape;
    qsizetype megabytes; // of UTF-8 text; 0 where the shape sets the size
};

const std::vector<Case> cases{
    {"rows-1", "rows of the grid's width", 1},     {"rows-20", "rows of the grid's width", 20},
    {"rows-100", "rows of the grid's width", 100}, {"one-line", "one line of a million cells", 0},
    {"line-ends-20", "line ends only (\\r)", 20},
};

// One unit type's row as a spreadsheet copies it: a name and thirteen numbers.
QString unitRow(int n) {
    QString row = QStringLiteral("Рейтар %1").arg(n % 1000);
    for (int column = 1; column < 14; ++column)
        row += QLatin1Char('\t') + QString::number((n * 7 + column * 13) % 600);
    return row + QStringLiteral("\r\n");
}

QString textFor(const Case& c) {
    const qsizetype bytes = c.megabytes * 1024 * 1024;
    QString text;
    if (c.name == std::string("one-line")) {
        text.reserve(4 * 1000 * 1000);
        for (int cell = 0; cell < 1000 * 1000; ++cell)
            text += QString::number(cell % 500) + QLatin1Char('\t');
        text.chop(1);
        return text + QStringLiteral("\r\n");
    }
    if (c.name == std::string("line-ends-20"))
        return QString(bytes, QLatin1Char('\r'));
    text.reserve(bytes);
    qsizetype utf8 = 0;
    for (int n = 0; utf8 < bytes; ++n) {
        const QString row = unitRow(n);
        utf8 += row.toUtf8().size();
        text += row;
    }
    return text;
}

// A value of /proc/self/status, in kibibytes.
long statusKiB(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Starts the peak resident size afresh from the present one.
bool resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// The cheapest complete reading of the text: one pass that counts its separators.
double scanMilliseconds(const QString& text, qsizetype* separators) {
    QElapsedTimer timer;
    timer.start();
    qsizetype count = 0;
    for (const QChar c : text)
        count += c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
    *separators = count;
    return timer.nsecsElapsed() / 1e6;
}

int runCase(const Case& c, int argc, char** argv) {
    bench::RunningProgram program(argc, argv);
    if (!program.open(&TfMain::miUnit))
        return 1;
    grid::TableView* view = fUnit->GridTV;
    view->setFocus();
    view->setCurrentIndex(view->model()->index(0, 0));
    QCoreApplication::processEvents();

    qsizetype megabytes = 0;
    double scan = 0;
    long idleKiB = 0;
    {
        const QString text = textFor(c);
        megabytes = text.toUtf8().size();
        QGuiApplication::clipboard()->setText(text);
        qsizetype separators = 0;
        scan = scanMilliseconds(text, &separators);
        if (separators == 0)
            return 1;
    }
    QCoreApplication::processEvents();
    idleKiB = statusKiB("VmRSS");
    if (!resetPeak())
        std::fprintf(stderr, "cannot reset the peak resident size\n");

    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    const double paste = timer.nsecsElapsed() / 1e6;
    const long peakKiB = statusKiB("VmHWM");

    const bool landed = fUnit->mdMain.editing() || !program.boxes().isEmpty() ||
                        view->model()->index(0, 0).data().toString() != QStringLiteral("Ополченец");
    std::printf("%-13s %-28s %8.1f MB %10.1f ms %10.1f ms %9.0f MB %9.1f MB %s\n", c.name, c.shape,
                megabytes / 1048576.0, paste, scan, idleKiB / 1024.0, (peakKiB - idleKiB) / 1024.0,
                landed ? "" : "(nothing pasted)");
    std::fflush(stdout);
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1) {
        for (const Case& c : cases)
            if (c.name == std::string(argv[1]))
                return runCase(c, argc, argv);
        std::fprintf(stderr, "no case '%s'\n", argv[1]);
        return 2;
    }
    std::printf("%-13s %-28s %11s %13s %13s %12s %12s\n", "case", "clipboard", "text", "paste",
                "one pass", "idle", "peak above");
    std::fflush(stdout);
    int failed = 0;
    for (const Case& c : cases) {
        QProcess one;
        // The offscreen platform's complaints are no figures; a failing case's are shown.
        one.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        one.start(QString::fromLocal8Bit(argv[0]), {QString::fromLatin1(c.name)});
        if (!one.waitForFinished(-1) || one.exitStatus() != QProcess::NormalExit ||
            one.exitCode() != 0) {
            std::printf("%-13s failed (exit %d)\n%s", c.name, one.exitCode(),
                        one.readAllStandardError().constData());
            std::fflush(stdout);
            failed = 1;
        }
    }
    return failed;
}
