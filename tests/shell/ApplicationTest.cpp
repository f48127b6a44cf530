#include "application/Application.h"
#include "application/ErrorBox.h"
#include "application/Guard.h"
#include "table/DataError.h"

#include "support/GuiTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>

using application::Application;
using application::ErrorBox;

using testsupport::commandLine;

namespace {

QStringList lifeLog;

// A long-lived object that writes down what happens to it and what its global showed meanwhile.
template <int Id> struct Probe : application::Creatable {
    static inline Probe* global = nullptr;

    Probe() {
        lifeLog << QStringLiteral("constructed %1, global %2")
                       .arg(Id)
                       .arg(global == this ? "set" : "not set");
    }
    ~Probe() override {
        lifeLog << QStringLiteral("freed %1, global %2").arg(Id).arg(global ? "set" : "null");
    }
    void afterConstruction() override { lifeLog << QStringLiteral("last act %1").arg(Id); }
};

struct Refusing {
    static inline Refusing* global = nullptr;
    Refusing() { throw std::runtime_error("refused"); }
};

} // namespace

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void fullStopRule_data();
    void fullStopRule();
    void errorBoxIsPlainTextStopBox();
    void guardShowsWhatEscapes_data();
    void guardShowsWhatEscapes();
    void createdObjectsAndTheirGlobals();
    void failedConstructionResetsGlobal();
};

void ApplicationTest::fullStopRule_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("quote") << "'x' is not a valid integer value for field 'ATT'"
                           << "'x' is not a valid integer value for field 'ATT'";
    QTest::newRow("digit") << "The allowed range is 0 to 65535"
                           << "The allowed range is 0 to 65535.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("just below: hyphen") << "a-"
                                        << "a-";
    QTest::newRow("just above: slash") << "a/"
                                       << "a/.";
    QTest::newRow("Cyrillic") << "расчёт невозможен"
                              << "расчёт невозможен.";
    QTest::newRow("line break") << "Line: 1\n"
                                << "Line: 1\n";
    QTest::newRow("empty") << ""
                           << "";
}

void ApplicationTest::fullStopRule() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    testsupport::BoxRecorder boxes;
    ErrorBox::show(message);
    QCOMPARE(boxes.texts, QStringList{shown});
}

void ApplicationTest::errorBoxIsPlainTextStopBox() {
    Application app(commandLine().argc, commandLine().argv);
    app.setTitle(QStringLiteral("Brenmo"));
    struct Seen {
        QString caption, text;
        Qt::TextFormat format = Qt::AutoText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
    } seen;
    int tries = 0;
    std::function<void()> inspect = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (++tries < 500)
                QTimer::singleShot(10, inspect);
            return;
        }
        seen = {box->windowTitle(), box->text(), box->textFormat(), box->icon(),
                box->standardButtons()};
        box->button(QMessageBox::Ok)->click();
    };
    QTimer::singleShot(0, inspect);
    ErrorBox::show(QStringLiteral("<b>abc</b>"));

    QCOMPARE(seen.caption, QStringLiteral("Brenmo"));
    QCOMPARE(seen.text, QStringLiteral("<b>abc</b>."));
    QCOMPARE(seen.format, Qt::PlainText);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void ApplicationTest::guardShowsWhatEscapes_data() {
    QTest::addColumn<std::function<void()>>("handler");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none") << std::function<void()>([] {}) << QString();
    QTest::newRow("data error") << std::function<void()>([] {
        throw table::DataError("'x' is not a valid integer value for field 'ATT'");
    }) << "Brenmo: 'x' is not a valid integer value for field 'ATT'";
    const std::string withNul =
        std::string("'1\0", 3) + "2' is not a valid integer value for field 'ATT'";
    QTest::newRow("NUL byte in the message")
        << std::function<void()>([withNul] { throw table::DataError(withNul); })
        << "Brenmo: " + QString::fromUtf8(withNul.data(), static_cast<qsizetype>(withNul.size()));
    QTest::newRow("UTF-8 message")
        << std::function<void()>([] { throw std::runtime_error("Слишком большие числа"); })
        << "Brenmo: Слишком большие числа.";
    QTest::newRow("out of memory")
        << std::function<void()>([] { throw std::bad_alloc(); }) << "Brenmo: Out of memory.";
    QTest::newRow("not an exception class")
        << std::function<void()>([] { throw 42; }) << "Brenmo: Unknown error.";
}

void ApplicationTest::guardShowsWhatEscapes() {
    QFETCH(std::function<void()>, handler);
    QFETCH(QString, shown);
    Application app(commandLine().argc, commandLine().argv);
    app.setTitle(QStringLiteral("Brenmo"));
    testsupport::BoxRecorder boxes;
    bool ranToEnd = false;
    const bool completed = application::guarded([&] {
        handler();
        ranToEnd = true;
    });

    QCOMPARE(completed, shown.isEmpty());
    QCOMPARE(ranToEnd, completed);
    QCOMPARE(boxes.captioned, shown.isEmpty() ? QStringList() : QStringList{shown});
}

void ApplicationTest::createdObjectsAndTheirGlobals() {
    lifeLog.clear();
    {
        Application app(commandLine().argc, commandLine().argv);
        app.createForm(Probe<1>::global);
        app.createForm(Probe<2>::global, [](Probe<2>& p) {
            lifeLog << QStringLiteral("loaded 2, global %1")
                           .arg(Probe<2>::global == &p ? "set" : "not set");
        });
    }
    const QStringList expected{
        "constructed 1, global set", "last act 1", "constructed 2, global set",
        "loaded 2, global set",      "last act 2", "freed 2, global null",
        "freed 1, global null",
    };
    QCOMPARE(lifeLog, expected);
    QCOMPARE(Probe<1>::global, nullptr);
    QCOMPARE(Probe<2>::global, nullptr);
}

void ApplicationTest::failedConstructionResetsGlobal() {
    Application app(commandLine().argc, commandLine().argv);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, app.createForm(Refusing::global));
    QCOMPARE(Refusing::global, nullptr);
    QCOMPARE(app.mainForm(), nullptr);
}

int main(int argc, char** argv) {
    ApplicationTest test;
    return testsupport::runGuiTest(test, argc, argv,
                                   testsupport::ApplicationObject::MadeByTheSuite);
}

#include "ApplicationTest.moc"
