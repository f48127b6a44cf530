// The whole program used at random through its real windows: texts of every kind typed into both
// grids and confirmed or abandoned, the two buttons, the menu, closing, minimizing and restoring
// the child windows, sorting and filtering, copying and pasting. After every action the tables are
// checked against what must always hold, and after every "Результат" the results against the core's
// own resolution of the same battle.
//
// The person is a RandomUser (Actions.h, drawing from UserTexts.h for what to type); what must
// hold is in Invariants.h; this file runs them, seed after seed.
//
// The run is the same for the same seed. Environment:
//   BRENMO_RANDOM_USE_SEEDS=7,8,9    these seeds instead of the fixed list
//   BRENMO_RANDOM_USE_ACTIONS=5000   actions per seed
//   BRENMO_RANDOM_USE_TRACE=1        print every action before it runs
// A seed of many actions outlasts Qt Test's five minutes for a test function: raise
// QTEST_FUNCTION_TIMEOUT (milliseconds) with them.
// A failure names the seed and the action; a crash or a sanitizer report prints them as well.

#include "ActionLog.h"
#include "Actions.h"
#include "Invariants.h"
#include "Program.h"

#include "support/GuiTest.h"
#include "support/ProgramTest.h"
#include "support/UserInput.h"
#include "support/inputmethod/TestInputMethod.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define BRENMO_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define BRENMO_SANITIZED 1
#endif
#endif
#ifdef BRENMO_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

using namespace randomuse;

namespace {

// The fixed seeds CI runs, and the actions per seed: together some thousands of actions.
constexpr std::array<std::uint64_t, 3> defaultSeeds{1, 777, 20240607};
constexpr int defaultActions = 1000;

// --- what a crash prints ----------------------------------------------------------------------

// Written before every action; a fatal signal or a sanitizer's report can only print what is
// ready.
char crashNote[128] = "";
std::size_t crashNoteLength = 0;

void noteAction(std::uint64_t seed, int action) {
    const int n = std::snprintf(crashNote, sizeof crashNote,
                                "\nrandom use: seed %llu, action %d (replay with "
                                "BRENMO_RANDOM_USE_SEEDS=%llu)\n",
                                static_cast<unsigned long long>(seed), action,
                                static_cast<unsigned long long>(seed));
    crashNoteLength = n > 0 ? std::min(static_cast<std::size_t>(n), sizeof crashNote - 1) : 0;
}

void printCrashNote() {
    if (crashNoteLength > 0) {
        const ssize_t written = ::write(STDERR_FILENO, crashNote, crashNoteLength);
        static_cast<void>(written);
    }
}

#ifdef _WIN32
// Windows has the C library's signals only, with no alternate stack.
constexpr std::array<int, 4> fatalSignals{SIGSEGV, SIGABRT, SIGFPE, SIGILL};

void onFatalSignal(int signal) {
    printCrashNote();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void installCrashNote() {
    for (const int signal : fatalSignals)
        std::signal(signal, onFatalSignal);
}
#else
constexpr std::array<int, 5> fatalSignals{SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
std::array<struct sigaction, fatalSignals.size()> previousHandlers{};

void onFatalSignal(int signal) {
    printCrashNote();
    for (std::size_t i = 0; i < fatalSignals.size(); ++i)
        if (fatalSignals[i] == signal)
            sigaction(signal, &previousHandlers[i], nullptr);
    raise(signal);
}

void installCrashNote() {
    // A stack overflow leaves no stack to print from.
    static std::array<char, 1 << 16> alternateStack;
    stack_t stack{};
    stack.ss_sp = alternateStack.data();
    stack.ss_size = alternateStack.size();
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_NODEFER | SA_ONSTACK;
    for (std::size_t i = 0; i < fatalSignals.size(); ++i)
        sigaction(fatalSignals[i], &action, &previousHandlers[i]);
#ifdef BRENMO_SANITIZED
    __sanitizer_set_death_callback(printCrashNote);
#endif
}
#endif

// The offscreen platform says so every time a window is raised or a list takes the keyboard:
// thousands of lines that would bury anything worth reading.
QtMessageHandler qtTestHandler = nullptr;

void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support ")))
        return;
    qtTestHandler(type, context, message);
}

// --- the environment --------------------------------------------------------------------------

std::vector<std::uint64_t> seedsToRun() {
    const QByteArray given = qgetenv("BRENMO_RANDOM_USE_SEEDS");
    if (given.isEmpty())
        return {defaultSeeds.begin(), defaultSeeds.end()};
    std::vector<std::uint64_t> seeds;
    for (const QByteArray& part : given.split(',')) {
        bool ok = false;
        const qulonglong seed = part.trimmed().toULongLong(&ok);
        if (ok)
            seeds.push_back(seed);
        else
            qWarning("BRENMO_RANDOM_USE_SEEDS: '%s' is no seed", part.constData());
    }
    return seeds;
}

int actionsPerSeed() {
    bool ok = false;
    const int given = qEnvironmentVariableIntValue("BRENMO_RANDOM_USE_ACTIONS", &ok);
    return ok && given > 0 ? given : defaultActions;
}

// --- one run ----------------------------------------------------------------------------------

// One seed's run: a person acting at random, everything checked after each action.
class Session {
public:
    Session(std::uint64_t seed, const QStringList& boxes)
        : seed_(seed)
        , boxes_(boxes)
        , program_(Program::find())
        , log_(qEnvironmentVariableIntValue("BRENMO_RANDOM_USE_TRACE") != 0)
        , invariants_(program_, boxes, log_)
        , user_(seed, program_, boxes, log_, invariants_) {
        // The desktop's clipboard outlives the program made for each seed: every seed starts
        // with an empty one, so that its run is the same whatever ran before it.
        QGuiApplication::clipboard()->clear();
        testsupport::TestInputContext& context = *testsupport::TestInputContext::instance();
        context.clear();
        context.setKind(testsupport::TestInputContext::Kind::CommitsWhileComposing);
    }

    // Runs one action and checks everything after it; throws Broken.
    void step(int index) {
        noteAction(seed_, index);
        // Painting the offscreen windows after every action would take most of the run; every
        // eighth action is painted, in full, as the windows stand.
        program_.main->setUpdatesEnabled(index % 8 == 0);
        log_.clear();
        const qsizetype boxesBefore = boxes_.size();
        user_.act();
        testsupport::settle();
        user_.finishOpenDialog();
        invariants_.checkBoxes(boxesBefore);
        invariants_.checkTables();
        invariants_.checkViews();
        invariants_.checkInputMethod();
    }
    const QString& action() const { return log_.text(); }
    // What the run did: texts typed, calculations, and the boxes shown.
    QString summary() const {
        int tooLarge = 0;
        int outOfRange = 0;
        for (const QString& box : boxes_) {
            tooLarge += box.endsWith(tooLargeBox);
            outOfRange += box.contains(QLatin1String(" is not a valid value for field "));
        }
        return QStringLiteral("%1 texts typed, %2 calculations (%3 changed the results, %4 "
                              "refused); %5 boxes (%6 out of range, %7 too large); %8 pastes (%9 "
                              "refused), %10 copies; %11 input method events, %12 pastes "
                              "into an open cell")
            .arg(user_.textsTyped())
            .arg(invariants_.calculations())
            .arg(invariants_.calculationsThatWrote())
            .arg(invariants_.calculationsRefused())
            .arg(boxes_.size())
            .arg(outOfRange)
            .arg(tooLarge)
            .arg(user_.pastes())
            .arg(user_.pastesRefused())
            .arg(user_.copies())
            .arg(user_.inputMethodEvents())
            .arg(user_.cellPastes());
    }

private:
    std::uint64_t seed_;
    const QStringList& boxes_;
    Program program_;
    ActionLog log_;
    Invariants invariants_;
    RandomUser user_;
};

} // namespace

class RandomUseTest : public testsupport::ProgramTest {
    Q_OBJECT

public:
    RandomUseTest()
        : ProgramTest(Start::MainWindowShown) {}

private slots:
    void initTestCase();

    void randomUse_data();
    void randomUse();
};

void RandomUseTest::initTestCase() {
    installCrashNote();
    qtTestHandler = qInstallMessageHandler(quietPlatform);
}

void RandomUseTest::randomUse_data() {
    QTest::addColumn<quint64>("seed");
    for (std::uint64_t seed : seedsToRun())
        QTest::addRow("seed %llu", static_cast<unsigned long long>(seed))
            << static_cast<quint64>(seed);
}

void RandomUseTest::randomUse() {
    QFETCH(quint64, seed);
    // A model that announces its rows wrongly makes Qt warn of an index it cannot place.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Invalid index")));
    const int actions = actionsPerSeed();
    QVERIFY2(testsupport::TestInputContext::instance(),
             "the tests' input method was not loaded: QT_IM_MODULE=brenmo-test");
    Session session(seed, boxes);
    for (int i = 0; i < actions; ++i) {
        try {
            session.step(i);
        } catch (const Broken& broken) {
            QFAIL(
                qPrintable(QStringLiteral("seed %1, action %2 (%3): %4\nreplay with "
                                          "BRENMO_RANDOM_USE_SEEDS=%1 "
                                          "BRENMO_RANDOM_USE_ACTIONS=%5 BRENMO_RANDOM_USE_TRACE=1")
                               .arg(seed)
                               .arg(i)
                               .arg(session.action(), broken.what)
                               .arg(i + 1)));
        }
    }
    qInfo("seed %llu: %s", static_cast<unsigned long long>(seed), qPrintable(session.summary()));
}

int main(int argc, char** argv) {
    // An input method wherever the keyboard is, as on a desktop with IBus or Wayland's
    // text-input; the offscreen platform has none of its own.
    qputenv("QT_IM_MODULE", "brenmo-test");
    RandomUseTest test;
    return testsupport::runGuiTest(test, argc, argv,
                                   testsupport::ApplicationObject::MadeByTheSuite);
}

#include "RandomUseTest.moc"
