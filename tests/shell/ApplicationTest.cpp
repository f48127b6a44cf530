/*
 * Tests the application shell: the error box's wording, format and fit on the screen, how plainly
 * keyboard focus on a button shows, the guard and guarded connections that turn escaped exceptions
 * into captioned error boxes, and createForm's handling of an object's global around construction
 * and destruction. Most tests build their own Application from the suite's command line. Some
 * record error boxes through BoxRecorder. Others show the real box through inspectErrorBox, which
 * finds it by polling with timers. lifeLog is the shared record that the Probe objects write and
 * createdObjectsAndTheirGlobals checks against.
 */
#include "application/Application.h"
#include "application/ErrorBox.h"
#include "application/Guard.h"
#include "application/GuardedConnect.h"
#include "table/DataError.h"

#include "support/GuiTest.h"
#include "support/TextRecording.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>

using application::Application;
using application::ErrorBox;

using testsupport::commandLine;

namespace {

// Written by every Probe instantiation and cleared at the start of createdObjectsAndTheirGlobals,
// so entries from different Ids interleave in the order events happened.
QStringList lifeLog;

// A long-lived object that writes down what happens to it and what its global showed meanwhile.
template <int Id> struct Probe : application::Creatable {
    // Being a static member of a template, each Id has its own global, which is what lets Probe<1>
    // and Probe<2> be tracked apart.
    static inline Probe* global = nullptr;

    Probe() {
        // Compares the global to this, so "set" means the global already pointed at the object
        // before its constructor body ran.
        lifeLog << QStringLiteral("constructed %1, global %2")
                       .arg(Id)
                       .arg(global == this ? "set" : "not set");
    }
    ~Probe() override {
        // Only checks whether the global is null, so "null" shows the global was cleared before
        // destruction.
        lifeLog << QStringLiteral("freed %1, global %2").arg(Id).arg(global ? "set" : "null");
    }
    // Its entry falls after any load callback's entry, which fixes where afterConstruction runs in
    // createForm's order.
    void afterConstruction() override { lifeLog << QStringLiteral("last act %1").arg(Id); }
};

struct Refusing {
    static inline Refusing* global = nullptr;
    // Throws before the constructor finishes, so createForm has to leave global and mainForm null
    // without an object ever existing.
    Refusing() { throw std::runtime_error("refused"); }
};

// How far two pictures of the same size are apart: the sum of every pixel's colour differences.
qint64 difference(const QImage& a, const QImage& b) {
    // Compares only the area both images share. For example, one pixel of (255,0,0) against
    // (250,10,0) adds 5 + 10 + 0 = 15.
    qint64 sum = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
                   std::abs(p.blue() - q.blue());
        }
    return sum;
}

// Shows the real error box for a message and hands it, shown, to `inspect`; then presses OK.
void inspectErrorBox(const QString& message, const std::function<void(QMessageBox&)>& inspect) {
    int tries = 0;
    // ErrorBox::show blocks until the box is closed, so the look is queued on a timer first. It
    // retries every 10 ms until a visible QMessageBox is the active modal widget. Clicking OK is
    // what lets show return.
    std::function<void()> look = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            // After 500 tries it stops rescheduling, and the count reaching 500 fails the check
            // after show.
            if (++tries < 500)
                QTimer::singleShot(10, look);
            return;
        }
        inspect(*box);
        box->button(QMessageBox::Ok)->click();
    };
    QTimer::singleShot(0, look);
    ErrorBox::show(message);
    // QVERIFY inside the inspect callback only returns from that lambda, so this check covers just
    // whether the box was found.
    QVERIFY(tries < 500);
}

} // namespace

// A sender of a signal with arguments, and a receiver whose slots throw on a negative number.
class Emitter : public QObject {
    Q_OBJECT
signals:
    // Carries two arguments so the guarded handlers below can take none, one, or both of them.
    void fired(int number, const QString& text);
};

class Receiver : public QObject {
    Q_OBJECT
public:
    QStringList taken;
    void takeNumber(int number) {
        // Throws table::DataError, whose message reaches the box with a full stop added, as
        // "Brenmo: negative.".
        if (number < 0)
            throw table::DataError("negative");
        taken << QString::number(number);
    }
    // noexcept and argument-free, so its "nothing" after each number shows that a throwing slot on
    // the same emission doesn't stop it.
    void takeNothing() noexcept { taken << QStringLiteral("nothing"); }
};

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void fullStopRule_data();
    void fullStopRule();
    void errorBoxIsPlainTextStopBox();
    void errorBoxFitsTheScreen_data();
    void errorBoxFitsTheScreen();
    void keyboardFocusOnAButtonShows();
    void guardShowsWhatEscapes_data();
    void guardShowsWhatEscapes();
    void guardedConnectionsStopWhatEscapes();
    void createdObjectsAndTheirGlobals();
    void failedConstructionResetsGlobal();
};

void ApplicationTest::fullStopRule_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("quote") << "'x' is not a valid integer value for field 'ATT'"
                           << "'x' is not a valid integer value for field 'ATT'";
    // The rows show a full stop added after a digit, a letter or a slash, but not after a quote,
    // hyphen, full stop or line break, and not to an empty message.
    QTest::newRow("digit") << "The allowed range is 0 to 65535"
                           << "The allowed range is 0 to 65535.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    // In ASCII the hyphen and slash sit just either side of the full stop, so this row and the
    // next pin the edge of the characters that get a stop added.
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
    // Takes the box's text instead of showing it, so the test needs no Application and doesn't
    // block.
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
        QString iconName;
    } seen;
    inspectErrorBox(QStringLiteral("<b>abc</b>"), [&](QMessageBox& box) {
        // The stop sign, as a screen reader meets it.
        QString iconName;
        // The stop icon is the one label with a pixmap. Its accessible name is what a screen
        // reader announces.
        for (QLabel* label : box.findChildren<QLabel*>())
            if (!label->pixmap().isNull())
                iconName = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
        seen = {box.windowTitle(),     box.text(), box.textFormat(), box.icon(),
                box.standardButtons(), iconName};
    });

    QCOMPARE(seen.caption, QStringLiteral("Brenmo"));
    // The tags come back literally with the full stop added, and the plain-text format below keeps
    // them from being rendered as bold.
    QCOMPARE(seen.text, QStringLiteral("<b>abc</b>."));
    QCOMPARE(seen.format, Qt::PlainText);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen.iconName, QStringLiteral("Error"));
}

void ApplicationTest::errorBoxFitsTheScreen_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("whole");
    // A value of 32767 digits, far too long to show whole, so its row expects the ellipsis cut.
    const QString refused = QStringLiteral("'%1' is not a valid integer value for field 'AMOUNT_A'")
                                .arg(QString(32767, QLatin1Char('7')));
    QTest::newRow("a short message")
        << QStringLiteral("'abc' is not a valid integer value") << true;
    QTest::newRow("a long word, whole")
        << QStringLiteral("'%1' is not a valid integer value for field 'AMOUNT_A'")
               .arg(QString(60, QLatin1Char('9')))
        << true;
    QTest::newRow("a pasted value refused") << refused << false;
    QTest::newRow("ten megabytes") << QString(10 * 1024 * 1024, QLatin1Char('x')) << false;
    QTest::newRow("many words") << QStringLiteral("word ").repeated(20000) << false;
    QTest::newRow("many lines") << QStringLiteral("line\n").repeated(2000) + QStringLiteral("end")
                                << false;
    QTest::newRow("a few lines") << QStringLiteral("one\ntwo\nthree") << true;
}

// However long the message, the box stays on the screen with its OK button; a message too long
// for it shows its start and its end with an ellipsis between.
void ApplicationTest::errorBoxFitsTheScreen() {
    QFETCH(QString, message);
    QFETCH(bool, whole);
    Application app(commandLine().argc, commandLine().argv);
    // The full text the box would show, full stop included, against which the shown text is
    // checked as whole or as a start and end.
    const QString text = ErrorBox::textFor(message);
    inspectErrorBox(message, [&](QMessageBox& box) {
        const QRect screen = box.screen()->availableGeometry();
        QVERIFY2(screen.contains(box.frameGeometry()),
                 qPrintable(QStringLiteral("box %1,%2 %3x%4")
                                .arg(box.frameGeometry().x())
                                .arg(box.frameGeometry().y())
                                .arg(box.frameGeometry().width())
                                .arg(box.frameGeometry().height())));
        QAbstractButton* ok = box.button(QMessageBox::Ok);
        QVERIFY(ok->isVisible());
        // The OK button has to be inside the screen's available area, not just the box frame, so
        // the box can always be closed.
        QVERIFY(screen.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
        // All of the text shown is drawn, none of it past the edge of its label.
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        testsupport::TextRecording drawn(label);
        label->render(&drawn);
        QString all;
        for (const testsupport::DrawnText& run : drawn.texts()) {
            // Allows one pixel beyond the label's width for rounding in the recorded text extents.
            QVERIFY2(run.left >= 0 && run.right() <= label->width() + 1,
                     qPrintable(QStringLiteral("%1 to %2 of %3")
                                    .arg(run.left)
                                    .arg(run.right())
                                    .arg(label->width())));
            all += run.text;
        }
        // What breaks a word too wide for the box anywhere is no character of the message.
        const auto bare = [](QString text) {
            // Removes whitespace and zero-width spaces, which the box inserts to break a word too
            // wide to fit. What remains drawn must then equal the box's own text.
            return text.remove(QRegularExpression(QStringLiteral("[\\s\\x{200B}]")));
        };
        QCOMPARE(bare(all), bare(box.text()));
        const QString shown = box.text().remove(QChar(0x200B));
        if (whole) {
            QCOMPARE(shown, text);
            return;
        }
        QVERIFY(shown.size() < text.size());
        // The ellipsis must not be first, and the start before it and the end after it must both
        // come from the full text.
        const qsizetype cut = shown.indexOf(QChar(0x2026));
        QVERIFY(cut > 0);
        QVERIFY(text.startsWith(shown.left(cut)));
        QVERIFY(text.endsWith(shown.mid(cut + 1)));
        // Counting from the ellipsis, this keeps at least ten characters of the message's end
        // visible.
        QVERIFY(shown.size() - cut > 10);
    });
}

// A button that the keyboard reached shows it at least as plainly as the style shows a default
// button: a push button ("Сброс") and a flat tool button ("Clear filter") alike.
void ApplicationTest::keyboardFocusOnAButtonShows() {
    Application app(commandLine().argc, commandLine().argv);
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    // A button to Tab from, so the push button gets focus by keyboard, as the test is about.
    auto* before = new QPushButton(QStringLiteral("Перед"));
    auto* push = new QPushButton(QStringLiteral("Сброс"));
    auto* tool = new QToolButton;
    tool->setText(QStringLiteral("X"));
    tool->setAutoRaise(true);
    tool->setFocusPolicy(Qt::TabFocus);
    for (QWidget* button : {static_cast<QWidget*>(push), static_cast<QWidget*>(tool)})
        button->setFixedSize(100, 25);
    for (QWidget* w :
         {static_cast<QWidget*>(before), static_cast<QWidget*>(push), static_cast<QWidget*>(tool)})
        layout->addWidget(w);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QImage plain = push->grab().toImage();
    const QImage flat = tool->grab().toImage();
    push->setDefault(true);
    // The number of pixel changes that the default-button look makes is the yardstick that focus
    // must match or exceed.
    const qint64 defaultShows = difference(plain, push->grab().toImage());
    // Clears the default look again, so later grabs measure only what focus changes.
    push->setDefault(false);
    QVERIFY(defaultShows > 0);

    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), push);
    QVERIFY(difference(plain, push->grab().toImage()) >= defaultShows);
    QTest::keyClick(push, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), tool);
    QVERIFY(difference(flat, tool->grab().toImage()) >= defaultShows);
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
    // Something thrown that is no exception class still reaches the box, as a generic message.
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
    // guarded returns true only when the handler ran to its end. Otherwise it shows the box and
    // returns false.
    const bool completed = application::guarded([&] {
        handler();
        ranToEnd = true;
    });

    QCOMPARE(completed, shown.isEmpty());
    QCOMPARE(ranToEnd, completed);
    QCOMPARE(boxes.captioned, shown.isEmpty() ? QStringList() : QStringList{shown});
}

// A handler connected with the guard takes as many of the signal's arguments as it wants, as
// with a plain connect; what it throws goes to the error box and stops there, and the next
// emission reaches it again.
void ApplicationTest::guardedConnectionsStopWhatEscapes() {
    Application app(commandLine().argc, commandLine().argv);
    app.setTitle(QStringLiteral("Brenmo"));
    testsupport::BoxRecorder boxes;
    Emitter emitter;
    Receiver receiver;
    application::connectGuarded(&emitter, &Emitter::fired, &receiver, &Receiver::takeNumber);
    application::connectGuarded(&emitter, &Emitter::fired, &receiver, &Receiver::takeNothing);
    application::connectGuarded(&emitter, &Emitter::fired, &receiver,
                                [&receiver](int number, const QString& text) {
                                    if (text.isEmpty())
                                        throw std::runtime_error("no text");
                                    receiver.taken << text + QString::number(number);
                                });

    emit emitter.fired(1, QStringLiteral("a"));
    emit emitter.fired(-1, QString());
    emit emitter.fired(2, QStringLiteral("b"));

    // Each emission reaches the three handlers in connection order. On -1 both takeNumber and the
    // lambda throw, yet takeNothing still runs, and the 2 afterwards is delivered normally.
    QCOMPARE(receiver.taken, (QStringList{"1", "nothing", "a1", "nothing", "2", "nothing", "b2"}));
    // Each throw yields one captioned box in the form "title: message.".
    QCOMPARE(boxes.captioned, (QStringList{"Brenmo: negative.", "Brenmo: no text."}));
}

void ApplicationTest::createdObjectsAndTheirGlobals() {
    lifeLog.clear();
    {
        // The scope ends app's life, so the frees recorded in lifeLog happen when it is destroyed,
        // the later form first.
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
    // After app is gone, both globals must be null again, not left pointing at freed objects.
    QCOMPARE(Probe<1>::global, nullptr);
    QCOMPARE(Probe<2>::global, nullptr);
}

void ApplicationTest::failedConstructionResetsGlobal() {
    Application app(commandLine().argc, commandLine().argv);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, app.createForm(Refusing::global));
    QCOMPARE(Refusing::global, nullptr);
    // The failed creation must leave no main form behind either.
    QCOMPARE(app.mainForm(), nullptr);
}

int main(int argc, char** argv) {
    ApplicationTest test;
    // Unlike the input-method test, the suite leaves the application object to each test, which is
    // why most tests construct their own.
    return testsupport::runGuiTest(test, argc, argv,
                                   testsupport::ApplicationObject::MadeByTheSuite);
}

#include "ApplicationTest.moc"
