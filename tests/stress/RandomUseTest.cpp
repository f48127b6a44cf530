// The whole program used at random through its real windows: texts of every kind typed into both
// grids and confirmed or abandoned, the two buttons, the menu, closing, minimizing and restoring
// the child windows, sorting and filtering. After every action the tables are checked against
// what must always hold, and after every "Результат" the results against the core's own
// resolution of the same battle.
//
// The run is the same for the same seed. Environment:
//   BRENMO_RANDOM_USE_SEEDS=7,8,9    these seeds instead of the fixed list
//   BRENMO_RANDOM_USE_ACTIONS=5000   actions per seed
//   BRENMO_RANDOM_USE_TRACE=1        print every action before it runs
// A failure names the seed and the action; a crash or a sanitizer report prints them as well.

#include "application/Application.h"
#include "application/ErrorBox.h"
#include "battle/BattleResolution.h"
#include "battle/BattleSheet.h"
#include "battle/ufBattle.h"
#include "catalogue/UnitCatalogue.h"
#include "catalogue/ufUnit.h"
#include "grid/CustomFilterDialog.h"
#include "grid/FilterBar.h"
#include "grid/FilterButton.h"
#include "grid/FilterController.h"
#include "grid/FilterList.h"
#include "grid/Grid.h"
#include "grid/Navigator.h"
#include "grid/ProxyModel.h"
#include "grid/TableModel.h"
#include "grid/TableView.h"
#include "shell/StartSequence.h"
#include "shell/ufMain.h"
#include "table/DataError.h"
#include "table/Field.h"
#include "table/MemTable.h"

#include "support/PrivateHome.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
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

using application::Application;
using table::FieldValue;
using table::MemTable;

namespace {

int appArgc = 0;
char** appArgv = nullptr;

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

// --- randomness -------------------------------------------------------------------------------

// The engine's output is fixed by the standard; the distributions are not, so they are made here.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : engine_(seed) {}

    int below(int n) { return n <= 1 ? 0 : static_cast<int>(engine_() % static_cast<unsigned>(n)); }
    bool percent(int p) { return below(100) < p; }
    template <typename T> const T& pick(const std::vector<T>& from) {
        return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
    }
    // One of several weighted choices: the index of the one drawn.
    int weighted(const std::vector<int>& weights) {
        int total = 0;
        for (int w : weights)
            total += w;
        int draw = below(total);
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (draw < weights[i])
                return static_cast<int>(i);
            draw -= weights[i];
        }
        return 0;
    }

private:
    std::mt19937_64 engine_;
};

// --- texts ------------------------------------------------------------------------------------

QString digits(Random& random, int count) {
    QString s;
    for (int i = 0; i < count; ++i)
        s += QChar(u'0' + random.below(10));
    return s;
}

// What a person might type into a number cell: mostly small amounts, and every kind of text the
// number rules take or refuse.
QString numberText(Random& random) {
    static const std::vector<QString> refused{
        "abc", "12a", "1.5", "1e3", "1,5", "--1",   "+",   "-",    "$",
        "0x",  "x",   "1 2", "12 ", "+-3", "0b101", "½",   "٣",    "５",
        "𝟙𝟚",  "сто", "七",  "😀",   "1😀",  "- 1",   "$-1", "0x-1", "0X",
    };
    static const std::vector<QString> edges{
        "65535",       "65536",       "-1",         "2147483647", "2147483648",
        "-2147483648", "-2147483649", "4294967296", "0",          "00000000000000000000012",
        "+7",          "  15",        " -3",        "$FFFF",      "$10000",
        "0x7FFFFFFF",  "0x80000000",  "-$80000000", "$FFFFFFFF",  "X7fff",
        "x1F",         "0Xabc",       "-0x10",      "$0",         "99999999999999999999",
    };
    switch (random.weighted({45, 10, 12, 10, 10, 8, 5})) {
    case 0: // a small amount
        return QString::number(random.below(random.percent(70) ? 60 : 2000));
    case 1: // negative
        return QStringLiteral("-") + QString::number(random.below(random.percent(60) ? 50 : 70000));
    case 2: // refused
        return random.pick(refused);
    case 3: // at or past an edge
        return random.pick(edges);
    case 4: { // huge
        QString s = digits(random, 6 + random.below(30));
        return random.percent(30) ? QStringLiteral("-") + s : s;
    }
    case 5: { // hexadecimal
        static const std::vector<QString> prefixes{"$", "0x", "0X", "x", "X", "-$", "+0x"};
        static const QString hex = QStringLiteral("0123456789abcdefABCDEF");
        QString s = random.pick(prefixes);
        const int count = 1 + random.below(random.percent(80) ? 4 : 12);
        for (int i = 0; i < count; ++i)
            s += hex[random.below(static_cast<int>(hex.size()))];
        return s;
    }
    default: // empty
        return QString();
    }
}

// What a person might type into the name cell.
QString nameText(Random& random) {
    static const std::vector<QString> names{
        "Рейтар",   "Драгун",     "Пикинёр", "Гренадер", "Ополченец", "Кирасир", "Ω",
        "日本の兵", "😀 Smiley",   "e\u0301", "Ünit",     "  ",        "'",       "%s %d",
        "<b>x</b>", "tab\there?", "Мечник",  "ДЛИННОЕ",  "a_b%c",     "123",     "-5",
    };
    static const QString alphabet =
        QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ "
                       "abcXYZ0123456789-_'\"%&<>€😀");
    switch (random.weighted({50, 30, 10, 10})) {
    case 0:
        return random.pick(names);
    case 1: { // long, past the field's size
        QString s;
        const int count = 40 + random.below(40);
        for (int i = 0; i < count; ++i) {
            const int at = random.below(static_cast<int>(alphabet.size()));
            // Whole characters only: a surrogate pair is typed as one key.
            if (alphabet[at].isLowSurrogate())
                continue;
            s += alphabet[at];
            if (alphabet[at].isHighSurrogate())
                s += alphabet[at + 1];
        }
        return s;
    }
    case 2:
        return numberText(random);
    default:
        return QString();
    }
}

// --- the checks -------------------------------------------------------------------------------

// A broken rule, with what broke it. Thrown and caught in the test's own frames only.
struct Broken {
    QString what;
};

void require(bool ok, const QString& what) {
    if (!ok)
        throw Broken{what};
}

QString valueText(const FieldValue& v) {
    if (const auto* n = std::get_if<std::int32_t>(&v))
        return QString::number(*n);
    if (const auto* s = std::get_if<std::string>(&v))
        return QStringLiteral("'") + QString::fromStdString(*s) + QStringLiteral("'");
    return QStringLiteral("null");
}

// The four results of every sheet row, by RecId 1..9.
using Results = std::array<std::array<FieldValue, 4>, 9>;
const std::array<const char*, 4> resultFields{"LOST_A", "LOST_D", "REST_A", "REST_D"};

Results resultsOf(const MemTable& sheet) {
    Results results{};
    for (int row = 0; row < sheet.rowCount(); ++row) {
        const std::int32_t recId = sheet.recIdAt(row);
        if (recId < 1 || recId > 9)
            continue;
        for (std::size_t f = 0; f < resultFields.size(); ++f)
            results[static_cast<std::size_t>(recId - 1)][f] =
                sheet.valueAt(row, sheet.fieldByName(resultFields[f]).index());
    }
    return results;
}

QString describe(const Results& r) {
    QStringList rows;
    for (std::size_t i = 0; i < r.size(); ++i) {
        QStringList values;
        for (const FieldValue& v : r[i])
            values << valueText(v);
        rows << QString::number(i + 1) + QStringLiteral(": ") + values.join(QLatin1Char(' '));
    }
    return rows.join(QStringLiteral("; "));
}

// The battle resolved by the core on tables of its own, built from the stored values of the
// program's catalogue and sheet (the results as they stood before, for a battle that writes
// nothing). Throws what the resolution throws.
Results resolvedByCore(const MemTable& catalogueTable, const MemTable& sheetTable,
                       const Results& before) {
    MemTable units;
    MemTable workCopy;
    MemTable sheet;
    catalogue::defineUnitFields(units);
    catalogue::loadBuiltInUnits(units);
    for (int row = 0; row < catalogueTable.rowCount(); ++row) {
        units.moveTo(*units.rowOfRecId(catalogueTable.recIdAt(row)));
        units.edit();
        for (int f = 1; f < catalogueTable.fieldCount(); ++f)
            units.fieldByName(catalogueTable.field(f).name())
                .setValue(catalogueTable.valueAt(row, f));
        units.post();
    }
    battle::defineSheetFields(sheet);
    battle::fillSheet(units, workCopy, sheet);
    for (int row = 0; row < sheet.rowCount(); ++row) {
        const std::int32_t recId = sheet.recIdAt(row);
        const int stored = *sheetTable.rowOfRecId(recId);
        sheet.moveTo(row);
        sheet.edit();
        for (const char* amount : {"AMOUNT_A", "AMOUNT_D"})
            sheet.fieldByName(amount).setValue(
                sheetTable.valueAt(stored, sheetTable.fieldByName(amount).index()));
        for (std::size_t f = 0; f < resultFields.size(); ++f)
            sheet.fieldByName(resultFields[f])
                .setValue(before[static_cast<std::size_t>(recId - 1)][f]);
        sheet.post();
    }
    battle::resolveBattle(units, workCopy, sheet);
    return resultsOf(sheet);
}

const QString tooLargeText = QString::fromUtf8(battle::tooLargeMessage) + QLatin1Char('.');

// The error box texts the program may show while the grids are used: the two refusals of a
// number field (a text that is no whole number, a catalogue number out of range) and the battle
// whose numbers are too large. The custom filter dialog adds its own two refusals.
bool knownMessage(const QString& text, bool customDialogOpen) {
    static const QRegularExpression invalid(
        QStringLiteral(
            R"(^'.*' is not a valid integer value for field '(ATT|DEF|B[1-9]|COST|UPK|AMOUNT_A|AMOUNT_D)'$)"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression outOfRange(QStringLiteral(
        R"(^-?\d+ is not a valid value for field '(ATT|DEF|B[1-9]|COST|UPK)'\. The allowed range is 0 to 65535\.$)"));
    static const QRegularExpression needsValue(
        QStringLiteral(R"(^The condition '.+' needs a value\.$)"));
    static const QRegularExpression notANumber(
        QStringLiteral(R"(^'.*' is not a valid integer value\.$)"),
        QRegularExpression::DotMatchesEverythingOption);
    if (invalid.match(text).hasMatch() || outOfRange.match(text).hasMatch() || text == tooLargeText)
        return true;
    return customDialogOpen &&
           (needsValue.match(text).hasMatch() || notANumber.match(text).hasMatch());
}

int codePoints(const std::string& utf8) {
    int count = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}

// --- the windows as a person sees them ---------------------------------------------------------

QWidget* focusTarget() {
    // An open drop-down menu takes every key.
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget* w = QApplication::focusWidget())
        return w;
    return QApplication::activeWindow();
}

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (QWidget* w = focusTarget())
        QTest::keyClick(w, key, modifiers);
}

// Types a text one character at a time into whatever has the keyboard; a character outside the
// basic plane is one key, as an input method sends it.
void typeText(const QString& text, QWidget* into = nullptr) {
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        const QString character = text.mid(i, units);
        i += units;
        QWidget* w = into ? into : focusTarget();
        if (!w)
            return;
        const char32_t codePoint = character.toUpper().toUcs4().value(0);
        QTest::sendKeyEvent(QTest::Click, w, static_cast<Qt::Key>(codePoint), character,
                            Qt::NoModifier);
    }
}

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A window manager activates the window a person clicks into; the offscreen platform has none.
void activateFor(QWidget* target) {
    QWidget* window = target->window();
    if (QApplication::activeWindow() != window && !QApplication::activeModalWidget()) {
        window->activateWindow();
        settle();
    }
}

// The widget a click at a point of `target` lands on: `target` or one of its children, or null
// when something else covers the point or it is out of sight.
QWidget* widgetAt(QWidget* target, QPoint pos) {
    if (!target || !target->isVisible() || !target->rect().contains(pos))
        return nullptr;
    QWidget* window = target->window();
    QWidget* hit = window->childAt(target->mapTo(window, pos));
    if (!hit)
        hit = window;
    if (hit != target && !target->isAncestorOf(hit))
        return nullptr;
    // Every parent up to the window must show the point too (an MDI child scrolled half out of
    // the client area, a viewport's margins).
    for (QWidget* w = target; w != window; w = w->parentWidget())
        if (!w->rect().contains(target->mapTo(w, pos)))
            return nullptr;
    return hit;
}

// Clicks a point of `target` as a person would: the click lands on whatever is on top there.
// False, clicking nothing, when something else covers the point or it is out of sight.
bool clickAt(QWidget* target, QPoint pos, bool twice = false) {
    // A press outside an open drop-down menu closes it first; the platform only does so for
    // real input.
    if (QWidget* popup = QApplication::activePopupWidget();
        popup && target && popup != target->window()) {
        popup->close();
        settle();
    }
    QWidget* hit = widgetAt(target, pos);
    if (!hit)
        return false;
    activateFor(target);
    const QPoint local = hit->mapFrom(target, pos);
    // The pointer gets there first: what reacts to a press (a child window's title bar buttons)
    // goes by what the last move was over. Moving the cursor tells only when it really moves.
    QTest::mouseMove(hit, local);
    QMouseEvent move(QEvent::MouseMove, local, hit->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(hit, &move);
    if (twice)
        QTest::mouseDClick(hit, Qt::LeftButton, {}, local);
    else
        QTest::mouseClick(hit, Qt::LeftButton, {}, local);
    return true;
}

QString stateName(const QWidget* w) {
    if (w->isMinimized())
        return QStringLiteral("minimized");
    if (w->isMaximized())
        return QStringLiteral("maximized");
    return QStringLiteral("normal");
}

// --- one run ----------------------------------------------------------------------------------

class Session {
public:
    Session(std::uint64_t seed, QStringList& boxes)
        : seed_(seed)
        , random_(seed)
        , boxes_(boxes)
        , trace_(qEnvironmentVariableIntValue("BRENMO_RANDOM_USE_TRACE") != 0) {}

    // Runs one action and checks everything after it; throws Broken.
    void step(int index) {
        noteAction(seed_, index);
        // Painting the offscreen windows after every action would take most of the run; every
        // eighth action is painted, in full, as the windows stand.
        fMain->setUpdatesEnabled(index % 8 == 0);
        action_.clear();
        boxesBefore_ = boxes_.size();
        customDialogSeen_ = false;
        act();
        settle();
        finishOpenDialog();
        checkBoxes();
        checkTables();
        checkViews();
    }
    const QString& action() const { return action_; }
    // What the run did: texts typed, calculations, and the boxes shown.
    QString summary() const {
        int tooLarge = 0;
        int outOfRange = 0;
        for (const QString& box : boxes_) {
            tooLarge += box.endsWith(tooLargeText);
            outOfRange += box.contains(QLatin1String(" is not a valid value for field "));
        }
        return QStringLiteral("%1 texts typed, %2 calculations (%3 changed the results, %4 "
                              "refused); %5 boxes (%6 out of range, %7 too large)")
            .arg(typed_)
            .arg(calculations_)
            .arg(written_)
            .arg(calculationBoxes_)
            .arg(boxes_.size())
            .arg(outOfRange)
            .arg(tooLarge);
    }

private:
    enum class Kind {
        Type,
        Key,
        Calc,
        Reset,
        Menu,
        Window,
        Sort,
        Filter,
        ClearFilter,
        Navigate,
        Indicator,
        Battle,
    };

    void log(const QString& what) {
        if (!action_.isEmpty())
            action_ += QStringLiteral(", ");
        action_ += what;
        if (trace_)
            std::fprintf(stderr, "  %s\n", qPrintable(what));
    }

    void act() {
        // A person who has just read a refusal often takes the text back.
        if (boxes_.size() > boxesSeen_ && random_.percent(50)) {
            boxesSeen_ = boxes_.size();
            log(QStringLiteral("Escape after the box"));
            pressKey(Qt::Key_Escape);
            return;
        }
        boxesSeen_ = boxes_.size();
        switch (static_cast<Kind>(random_.weighted({40, 9, 9, 3, 5, 6, 5, 8, 2, 5, 3, 4}))) {
        case Kind::Type:
            typeIntoCell();
            break;
        case Kind::Key:
            looseKey();
            break;
        case Kind::Calc:
            pressButton(true);
            break;
        case Kind::Reset:
            pressButton(false);
            break;
        case Kind::Menu:
            menuCommand(random_.percent(50) ? fUnit : static_cast<TfSimple*>(fBattle));
            break;
        case Kind::Window:
            windowCommand();
            break;
        case Kind::Sort:
            sortColumn();
            break;
        case Kind::Filter:
            filterColumn();
            break;
        case Kind::ClearFilter:
            clearFilter();
            break;
        case Kind::Navigate:
            navigate();
            break;
        case Kind::Indicator:
            indicatorClick();
            break;
        case Kind::Battle:
            typeBattle();
            break;
        }
    }

    TfSimple* someForm() { return random_.percent(55) ? static_cast<TfSimple*>(fBattle) : fUnit; }
    static grid::TableView* viewOf(TfSimple* form) {
        return form == fUnit ? fUnit->GridTV : fBattle->GridTV;
    }
    static grid::Grid* gridOf(TfSimple* form) {
        return form == fUnit ? fUnit->Grid : fBattle->Grid;
    }
    static QString nameOf(TfSimple* form) { return form->objectName(); }

    // --- the child windows ---

    // The title bar's button for a command, in the child window's coordinates, as the style
    // places it.
    static QPoint titleBarButton(TfSimple* form, QStyle::SubControl control) {
        QStyleOptionTitleBar option;
        option.initFrom(form);
        option.text = form->windowTitle();
        option.titleBarState = static_cast<int>(form->windowState());
        option.titleBarFlags = form->windowFlags();
        option.subControls = QStyle::SC_All;
        // Inside the frame's border of 4 pixels, as QMdiSubWindow lays it out.
        const int border = 4;
        const int height = form->contentsMargins().top() - (form->isMinimized() ? 2 : 1) * border;
        option.rect = QRect(border, border, form->width() - 2 * border, height);
        return form->style()->subControlRect(QStyle::CC_TitleBar, &option, control, form).center();
    }

    static QAction* systemMenuEntry(TfSimple* form, const QString& text) {
        for (QAction* a : form->systemMenu()->actions())
            if (a->text().remove(QLatin1Char('&')) == text)
                return a;
        return nullptr;
    }

    // Gets a child window in front, in its normal or maximized state, the way a person would.
    bool bringForward(TfSimple* form, QPoint pointOfInterest, QWidget* within) {
        if (!form->isMinimized() && clickable(within, pointOfInterest))
            return true;
        if (!form->isMinimized() && random_.percent(50)) {
            // A click on its title bar brings it to the front.
            log(QStringLiteral("click the title bar of %1").arg(nameOf(form)));
            clickAt(form, QPoint(form->width() / 3, form->contentsMargins().top() / 2));
            settle();
            if (clickable(within, pointOfInterest))
                return true;
        }
        menuCommand(form);
        settle();
        return clickable(within, pointOfInterest);
    }

    static bool clickable(QWidget* target, QPoint pos) { return widgetAt(target, pos) != nullptr; }

    void menuCommand(TfSimple* form) {
        QAction* entry = form == fUnit ? fMain->miUnit : fMain->miBattle;
        log(QStringLiteral("menu %1").arg(entry->text()));
        QMenuBar* bar = fMain->menuBar();
        QMenu* menu = fMain->miProgram;
        if (!menu->isVisible()) {
            clickAt(bar, bar->actionGeometry(menu->menuAction()).center());
            settle();
        }
        if (!menu->isVisible())
            throw Broken{QStringLiteral("the menu did not drop down")};
        if (random_.percent(5)) {
            log(QStringLiteral("Escape"));
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        clickAt(menu, menu->actionGeometry(entry).center());
        settle();
        require(!menu->isVisible(), QStringLiteral("the menu stayed open"));
        require(!form->isMinimized() && form->pos() == QPoint(0, 0) &&
                    fMain->clientArea()->activeSubWindow() == form,
                QStringLiteral("the menu command did not bring %1 to the top left (%2)")
                    .arg(nameOf(form), stateName(form)));
    }

    // Clicks a button of a child window's title bar, getting the window in front first where
    // the other one covers it. False when it could not be reached.
    bool clickTitleBarButton(TfSimple* form, QStyle::SubControl control) {
        // A maximized child's buttons are in the main window's menu bar.
        if (form->isMaximized())
            return false;
        QPoint place = titleBarButton(form, control);
        if (!clickable(form, place) && !form->isMinimized()) {
            bringForward(form, place, form);
            if (form->isMaximized())
                return false;
            place = titleBarButton(form, control);
        }
        return clickAt(form, place);
    }

    bool pickFromSystemMenu(TfSimple* form, const QString& entry) {
        QAction* action = systemMenuEntry(form, entry);
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        return true;
    }

    void windowCommand() {
        TfSimple* form = someForm();
        const QString name = nameOf(form);
        const int how = random_.below(3); // title bar button, system menu, keys
        switch (random_.weighted({35, 30, 25, 10})) {
        case 0: { // close: it only minimizes
            bool done = false;
            if (how == 0 && !form->isMinimized()) {
                log(QStringLiteral("close button of %1 (%2)").arg(name, stateName(form)));
                done = clickTitleBarButton(form, QStyle::SC_TitleBarCloseButton) ||
                       pickFromSystemMenu(form, QStringLiteral("Close"));
            } else if (how == 2 && !form->isMinimized()) {
                const bool f4 = random_.percent(50);
                log(QStringLiteral("%1 in %2").arg(f4 ? "Ctrl+F4" : "Ctrl+W", name));
                if (fMain->clientArea()->activeSubWindow() != form) {
                    // The keys go to the active child: a click on its title bar makes it so.
                    const QPoint title(form->width() / 3, form->contentsMargins().top() / 2);
                    if (!clickAt(form, title))
                        menuCommand(form);
                    settle();
                }
                QWidget* focus = QApplication::focusWidget();
                if (focus && (focus == form || form->isAncestorOf(focus))) {
                    QTest::keyClick(focus, f4 ? Qt::Key_F4 : Qt::Key_W, Qt::ControlModifier);
                    done = true;
                }
            } else {
                log(QStringLiteral("system menu Close of %1 (%2)").arg(name, stateName(form)));
                done = pickFromSystemMenu(form, QStringLiteral("Close"));
            }
            settle();
            if (!done) {
                log(QStringLiteral("out of reach"));
                return;
            }
            require(form->isMinimized() && form->isVisible(),
                    QStringLiteral("closing %1 left it %2").arg(name, stateName(form)));
            break;
        }
        case 1: // minimize
            if (form->isMinimized()) {
                log(QStringLiteral("%1 is minimized already").arg(name));
                return;
            }
            if (how == 0) {
                log(QStringLiteral("minimize button of %1").arg(name));
                if (!clickTitleBarButton(form, QStyle::SC_TitleBarMinButton))
                    pickFromSystemMenu(form, QStringLiteral("Minimize"));
            } else {
                log(QStringLiteral("system menu Minimize of %1").arg(name));
                pickFromSystemMenu(form, QStringLiteral("Minimize"));
            }
            break;
        case 2: // restore
            if (form->isMinimized() && how == 0) {
                log(QStringLiteral("restore button of minimized %1").arg(name));
                if (!clickTitleBarButton(form, QStyle::SC_TitleBarNormalButton))
                    pickFromSystemMenu(form, QStringLiteral("Restore"));
            } else if (how == 1 || form->isMaximized()) {
                log(QStringLiteral("system menu Restore of %1 (%2)").arg(name, stateName(form)));
                pickFromSystemMenu(form, QStringLiteral("Restore"));
            } else {
                menuCommand(form);
            }
            break;
        default: // maximize
            log(QStringLiteral("maximize %1 (%2)").arg(name, stateName(form)));
            if (how != 0 || !clickTitleBarButton(form, QStyle::SC_TitleBarMaxButton))
                pickFromSystemMenu(form, QStringLiteral("Maximize"));
            break;
        }
    }

    // --- the grids ---

    // Gets a cell in sight and the window in front; the cell's centre, or nothing.
    std::optional<QPoint> reachCell(TfSimple* form, const QModelIndex& shown) {
        grid::TableView* view = viewOf(form);
        if (form->isMinimized())
            bringForward(form, {}, nullptr);
        if (form->isMinimized())
            return std::nullopt;
        view->scrollTo(shown);
        settle();
        QPoint centre = view->visualRect(shown).center();
        if (!bringForward(form, centre, view->viewport()))
            return std::nullopt;
        view->scrollTo(shown);
        settle();
        centre = view->visualRect(shown).center();
        if (!clickable(view->viewport(), centre))
            return std::nullopt;
        return centre;
    }

    // A random cell, preferring the ones a person types into.
    QModelIndex someCell(TfSimple* form) {
        grid::TableView* view = viewOf(form);
        const int rows = view->proxyModel()->rowCount();
        if (rows == 0)
            return {};
        int column = random_.below(view->columnCount());
        if (form == fBattle && random_.percent(85))
            column = random_.percent(50) ? 1 : 4; // Атакует, Защищается
        return view->proxyModel()->index(random_.below(rows), column);
    }

    QString cellName(TfSimple* form, const QModelIndex& shown) const {
        grid::TableView* view = viewOf(form);
        return QStringLiteral("%1 row %2 '%3'")
            .arg(nameOf(form))
            .arg(shown.row())
            .arg(view->column(shown.column())->caption());
    }

    void typeIntoCell() {
        TfSimple* form = someForm();
        const QModelIndex shown = someCell(form);
        if (!shown.isValid()) {
            log(QStringLiteral("no row shown in %1").arg(nameOf(form)));
            clearFilterOf(form);
            return;
        }
        const bool isName = form == fUnit && shown.column() == 0;
        if (typeInto(form, shown, isName ? nameText(random_) : numberText(random_)))
            finishCell(form);
    }

    // Opens a cell (a click and typing over it, F2, or a double click) and types a text into
    // it, leaving it open. False when the cell is out of reach.
    bool typeInto(TfSimple* form, const QModelIndex& shown, const QString& text,
                  bool typeOver = false) {
        grid::TableView* view = viewOf(form);
        const QString cell = cellName(form, shown);
        const std::optional<QPoint> centre = reachCell(form, shown);
        if (!centre) {
            log(QStringLiteral("%1 out of reach").arg(cell));
            return false;
        }
        ++typed_;
        const int how =
            typeOver ? 0 : random_.weighted({75, 12, 13}); // type over, F2, double click
        log(QStringLiteral("%1 '%2' into %3")
                .arg(QStringList{"type", "F2 then type", "double click then type"}[how], text,
                     cell));
        clickAt(view->viewport(), *centre, how == 2);
        settle();
        if (how == 1)
            pressKey(Qt::Key_F2);
        if (how != 0) {
            // Editing the text already there: sometimes wipe it first.
            if (random_.percent(60)) {
                pressKey(Qt::Key_End);
                for (int i = random_.below(8); i > 0; --i)
                    pressKey(Qt::Key_Backspace);
            } else {
                pressKey(Qt::Key_A, Qt::ControlModifier);
            }
        }
        typeText(text);
        return true;
    }

    // The cell of a stored row as the grid shows it now, or nothing when a filter hides it.
    static QModelIndex shownCell(TfSimple* form, std::int32_t recId, int column) {
        grid::TableView* view = viewOf(form);
        const std::optional<int> row = view->table()->rowOfRecId(recId);
        if (!row)
            return {};
        return view->proxyModel()->mapFromSource(view->tableModel()->index(*row, column));
    }

    // Types a value into a cell and confirms it with Enter, if the cell is shown.
    void enterValue(TfSimple* form, std::int32_t recId, int column, const QString& text) {
        const QModelIndex cell = shownCell(form, recId, column);
        if (cell.isValid() && typeInto(form, cell, text, true)) {
            log(QStringLiteral("Enter"));
            pressKey(Qt::Key_Return);
        }
    }

    // One side made of two unit types of the greatest strength whose amounts nearly cancel: a
    // side of enormous parts and a tiny sum, against an enemy with the greatest bonus on one of
    // them. The bonus terms then outgrow any integer, and the calculation must be refused.
    void typeCancellingSide() {
        log(QStringLiteral("a side that nearly cancels"));
        clearFilterOf(fUnit);
        clearFilterOf(fBattle);
        const bool attackers = random_.percent(50);
        const int amountColumn = attackers ? 1 : 4; // Атакует, Защищается
        const int enemyColumn = attackers ? 4 : 1;
        const int strength = attackers ? 1 : 2; // ATT, DEF
        const int enemyStrength = attackers ? 2 : 1;
        const int u = 1 + random_.below(9);
        const int v = 1 + (u + random_.below(8)) % 9; // another one
        const int enemy = 1 + random_.below(9);
        const QString top = QStringLiteral("65535");
        enterValue(fUnit, u, strength, top);
        enterValue(fUnit, v, strength, top);
        enterValue(fUnit, enemy, enemyStrength, top);
        enterValue(fUnit, enemy, 2 + u, top); // the enemy's bonus against u
        enterValue(fBattle, u, amountColumn, QStringLiteral("2147483647"));
        enterValue(fBattle, v, amountColumn, QString::number(-2147483647 + random_.below(3)));
        enterValue(fBattle, enemy, enemyColumn, QStringLiteral("2147483647"));
    }

    // A whole battle typed in and calculated: ordinary amounts on both sides, or extreme ones
    // (the ends of the 32-bit range, of both signs), sometimes against unit types made as strong
    // as the catalogue allows. Single random cells rarely make a battle that both sides fight.
    void typeBattle() {
        static const std::vector<QString> extremes{
            "2147483647", "-2147483648", "2147483646", "-2147483647", "1000000000",
            "-999999999", "65535",       "-65535",     "1",           "-1",
        };
        const bool extreme = random_.percent(30);
        log(extreme ? QStringLiteral("an extreme battle") : QStringLiteral("a battle"));
        if (extreme && random_.percent(35)) {
            typeCancellingSide();
            pressButton(true);
            return;
        }
        if (extreme && random_.percent(50)) {
            for (int i = 1 + random_.below(4); i > 0; --i) {
                // ATT, DEF or a bonus.
                const QModelIndex cell =
                    shownCell(fUnit, 1 + random_.below(9), 1 + random_.below(11));
                if (cell.isValid() && typeInto(fUnit, cell, QStringLiteral("65535"))) {
                    log(QStringLiteral("Enter"));
                    pressKey(Qt::Key_Return);
                }
            }
        }
        for (int i = 2 + random_.below(6); i > 0; --i) {
            const int column = random_.percent(50) ? 1 : 4; // Атакует, Защищается
            const QModelIndex cell = shownCell(fBattle, 1 + random_.below(9), column);
            if (!cell.isValid())
                continue;
            const QString amount =
                extreme ? random_.pick(extremes)
                        : QString::number(1 + random_.below(random_.percent(80) ? 100 : 100000));
            if (!typeInto(fBattle, cell, amount))
                continue;
            static const std::vector<std::pair<Qt::Key, const char*>> confirmations{
                {Qt::Key_Return, "Enter"}, {Qt::Key_Return, "Enter"},      {Qt::Key_Down, "Down"},
                {Qt::Key_Tab, "Tab"},      {Qt::Key_unknown, "left open"}, // "Результат" takes it
            };
            const auto& [key, name] = random_.pick(confirmations);
            log(QString::fromLatin1(name));
            if (key != Qt::Key_unknown)
                pressKey(key);
        }
        pressButton(true);
    }

    void finishCell(TfSimple* form) {
        switch (random_.weighted({25, 10, 5, 8, 8, 2, 2, 10, 5, 10, 15})) {
        case 0:
            log(QStringLiteral("Enter"));
            pressKey(Qt::Key_Return);
            break;
        case 1:
            log(QStringLiteral("Tab"));
            pressKey(Qt::Key_Tab);
            break;
        case 2:
            log(QStringLiteral("Shift+Tab"));
            pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
            break;
        case 3:
            log(QStringLiteral("Up"));
            pressKey(Qt::Key_Up);
            break;
        case 4:
            log(QStringLiteral("Down"));
            pressKey(Qt::Key_Down);
            break;
        case 5:
            log(QStringLiteral("Page Up"));
            pressKey(Qt::Key_PageUp);
            break;
        case 6:
            log(QStringLiteral("Page Down"));
            pressKey(Qt::Key_PageDown);
            break;
        case 7:
            log(QStringLiteral("Escape"));
            pressKey(Qt::Key_Escape);
            break;
        case 8:
            log(QStringLiteral("Escape, Escape"));
            pressKey(Qt::Key_Escape);
            pressKey(Qt::Key_Escape);
            break;
        case 9: { // a click on another cell of the same grid
            const QModelIndex other = someCell(form);
            if (!other.isValid())
                break;
            grid::TableView* view = viewOf(form);
            const QPoint centre = view->visualRect(other).center();
            log(QStringLiteral("click %1").arg(cellName(form, other)));
            clickAt(view->viewport(), centre);
            break;
        }
        default:
            log(QStringLiteral("left open"));
            break;
        }
    }

    void looseKey() {
        static const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys{
            {Qt::Key_Escape, Qt::NoModifier},    {Qt::Key_Return, Qt::NoModifier},
            {Qt::Key_Tab, Qt::NoModifier},       {Qt::Key_Backtab, Qt::ShiftModifier},
            {Qt::Key_Up, Qt::NoModifier},        {Qt::Key_Down, Qt::NoModifier},
            {Qt::Key_Left, Qt::NoModifier},      {Qt::Key_Right, Qt::NoModifier},
            {Qt::Key_Home, Qt::NoModifier},      {Qt::Key_End, Qt::NoModifier},
            {Qt::Key_PageUp, Qt::NoModifier},    {Qt::Key_PageDown, Qt::NoModifier},
            {Qt::Key_F2, Qt::NoModifier},        {Qt::Key_Down, Qt::AltModifier},
            {Qt::Key_Space, Qt::NoModifier},     {Qt::Key_Delete, Qt::NoModifier},
            {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Home, Qt::ControlModifier},
            {Qt::Key_End, Qt::ControlModifier},  {Qt::Key_Tab, Qt::ControlModifier},
        };
        const auto& [key, modifiers] = random_.pick(keys);
        QWidget* target = focusTarget();
        log(QStringLiteral("key %1 to %2")
                .arg(QKeySequence(key | modifiers).toString(),
                     target ? target->objectName() + QLatin1Char('/') +
                                  QString::fromLatin1(target->metaObject()->className())
                            : QStringLiteral("nobody")));
        pressKey(key, modifiers);
    }

    void pressButton(bool calculate) {
        QPushButton* button = calculate ? fBattle->btCalc : fBattle->btReset;
        const QPoint centre = button->rect().center();
        if (!bringForward(fBattle, centre, button)) {
            log(QStringLiteral("%1 out of reach").arg(button->text()));
            return;
        }
        log(button->text());
        MemTable& sheet = fBattle->mdMain;
        const Results before = resultsOf(sheet);
        const qsizetype boxesBefore = boxes_.size();
        clickAt(button, centre);
        settle();
        const QStringList shown = boxes_.mid(boxesBefore);
        if (calculate)
            checkCalculation(before, shown);
        else
            checkReset(shown);
    }

    void checkCalculation(const Results& before, const QStringList& shown) {
        ++calculations_;
        MemTable& catalogueTable = fUnit->mdMain;
        MemTable& sheet = fBattle->mdMain;
        const Results after = resultsOf(sheet);
        if (!shown.isEmpty()) {
            ++calculationBoxes_;
            require(shown.size() == 1, QStringLiteral("one press, several boxes: ") +
                                           shown.join(QStringLiteral(" | ")));
            require(after == before,
                    QStringLiteral("a refused calculation changed results: %1 -> %2")
                        .arg(describe(before), describe(after)));
            if (shown.front() == tooLargeText) {
                bool refused = false;
                try {
                    resolvedByCore(catalogueTable, sheet, before);
                } catch (const table::DataError& e) {
                    refused = QString::fromUtf8(e.what()) + QLatin1Char('.') == tooLargeText;
                }
                require(refused, QStringLiteral("the window refused a battle the core resolves"));
            }
            return;
        }
        require(!catalogueTable.editing() && !sheet.editing(),
                QStringLiteral("an edit is pending after a calculation"));
        Results expected;
        try {
            expected = resolvedByCore(catalogueTable, sheet, before);
        } catch (const std::exception& e) {
            throw Broken{QStringLiteral("the core refuses what the window resolved: ") +
                         QString::fromUtf8(e.what())};
        }
        require(after == expected, QStringLiteral("results %1, the core says %2")
                                       .arg(describe(after), describe(expected)));
        if (after != before)
            ++written_;
        require(sheet.currentRow() == 8 && catalogueTable.currentRow() == 8,
                QStringLiteral("after a calculation the sheet is on row %1, the catalogue on %2")
                    .arg(sheet.currentRow())
                    .arg(catalogueTable.currentRow()));
    }

    void checkReset(const QStringList& shown) {
        require(shown.isEmpty(), QStringLiteral("Сброс showed: ") + shown.join(QLatin1Char('|')));
        const MemTable& catalogueTable = fUnit->mdMain;
        const MemTable& sheet = fBattle->mdMain;
        const int nameIndex = catalogueTable.fieldByName("NAME").index();
        const int unitIndex = sheet.fieldByName("UNIT").index();
        for (int row = 0; row < sheet.rowCount(); ++row) {
            const std::int32_t recId = sheet.recIdAt(row);
            const std::optional<int> unit = catalogueTable.rowOfRecId(recId);
            require(unit.has_value(), QStringLiteral("no unit type %1").arg(recId));
            const FieldValue& name = catalogueTable.valueAt(*unit, nameIndex);
            const FieldValue& shownName = sheet.valueAt(row, unitIndex);
            require(table::isNull(name) ? table::isNull(shownName) : shownName == name,
                    QStringLiteral("after Сброс unit %1 is named %2, the catalogue says %3")
                        .arg(recId)
                        .arg(valueText(shownName), valueText(name)));
            for (const char* count :
                 {"AMOUNT_A", "AMOUNT_D", "LOST_A", "LOST_D", "REST_A", "REST_D"}) {
                const FieldValue& v = sheet.valueAt(row, sheet.fieldByName(count).index());
                require(v == FieldValue(std::int32_t{0}),
                        QStringLiteral("after Сброс %1 of unit %2 is %3")
                            .arg(QString::fromLatin1(count))
                            .arg(recId)
                            .arg(valueText(v)));
            }
        }
        require(sheet.currentRow() == 0 && catalogueTable.currentRow() == 8 && !sheet.editing() &&
                    !catalogueTable.editing(),
                QStringLiteral("after Сброс the sheet is on row %1, the catalogue on %2")
                    .arg(sheet.currentRow())
                    .arg(catalogueTable.currentRow()));
    }

    // --- sorting and filtering ---

    // Scrolls a column's header into sight, as a person drags the scroll bar.
    static void showColumn(grid::TableView* view, int column) {
        QHeaderView* header = view->horizontalHeader();
        QScrollBar* bar = view->horizontalScrollBar();
        const int left = header->sectionPosition(column);
        const int right = left + header->sectionSize(column);
        const int width = header->viewport()->width();
        if (left < bar->value())
            bar->setValue(left);
        else if (right > bar->value() + width)
            bar->setValue(std::min(left, right - width));
        settle();
    }

    void sortColumn() {
        TfSimple* form = someForm();
        grid::TableView* view = viewOf(form);
        const int column = random_.below(view->columnCount());
        QHeaderView* header = view->horizontalHeader();
        const auto place = [&] {
            return QPoint(header->sectionViewportPosition(column) +
                              std::min(20, header->sectionSize(column) / 3),
                          header->height() / 2);
        };
        if (form->isMinimized())
            bringForward(form, {}, nullptr);
        showColumn(view, column);
        if (!bringForward(form, place(), header->viewport())) {
            log(QStringLiteral("header of %1 out of reach").arg(nameOf(form)));
            return;
        }
        showColumn(view, column);
        log(QStringLiteral("sort %1 by '%2'").arg(nameOf(form), view->column(column)->caption()));
        clickAt(header->viewport(), place());
    }

    void filterColumn() {
        TfSimple* form = someForm();
        grid::Grid* g = gridOf(form);
        grid::TableView* view = g->view();
        grid::FilterController* filter = g->filter();
        const int column = random_.below(view->columnCount());
        if (form->isMinimized())
            bringForward(form, {}, nullptr);
        showColumn(view, column);
        grid::FilterButton* button = filter->button(column);
        const QPoint centre = button->rect().center();
        if (!bringForward(form, centre, button)) {
            log(QStringLiteral("filter button of %1 out of reach").arg(nameOf(form)));
            return;
        }
        log(QStringLiteral("filter button of %1 '%2'")
                .arg(nameOf(form), view->column(column)->caption()));
        clickAt(button, centre);
        settle();
        grid::FilterList* list = filter->list();
        if (!list || !list->isVisible())
            return;
        QListWidget* entries = list->entries();
        const int count = entries->count();
        const int way = random_.weighted({70, 15, 8, 7});
        if (way == 3) {
            log(QStringLiteral("list left open"));
            return;
        }
        if (way == 2) {
            log(QStringLiteral("Escape"));
            pressKey(Qt::Key_Escape);
            return;
        }
        // (All), (Custom...), (Blanks), (Non blanks), then the values.
        int row = random_.weighted({15, 15, 10, 10, 50});
        if (row == 4)
            row = count > 4 ? 4 + random_.below(count - 4) : 0;
        log(QStringLiteral("choose '%1'").arg(entries->item(row)->text()));
        if (way == 0) {
            entries->scrollToItem(entries->item(row));
            settle();
            clickAt(entries->viewport(), entries->visualItemRect(entries->item(row)).center());
        } else {
            const int from = entries->currentRow();
            const Qt::Key key = row < from ? Qt::Key_Up : Qt::Key_Down;
            for (int i = std::abs(row - from); i > 0; --i)
                pressKey(key);
            pressKey(Qt::Key_Return);
        }
        settle();
        if (grid::CustomFilterDialog* dialog = filter->dialog(); dialog && dialog->isVisible())
            fillCustomDialog(dialog, view->tableModel()->isNumeric(column));
    }

    void fillCustomDialog(QPointer<grid::CustomFilterDialog> dialog, bool numeric) {
        customDialogSeen_ = true;
        const int conditions = random_.percent(60) ? 1 : 2;
        for (int i = 0; i < 2; ++i) {
            QComboBox* ops = dialog->operatorBox(i);
            // The second condition's first entry leaves it out.
            const int op = i < conditions ? random_.below(ops->count()) : 0;
            ops->setCurrentIndex(op);
            QComboBox* values = dialog->valueBox(i);
            QString value;
            if (values->isEnabled()) {
                if (values->count() > 0 && random_.percent(50))
                    value = values->itemText(random_.below(values->count()));
                else
                    value = numeric ? numberText(random_) : nameText(random_);
                values->lineEdit()->selectAll();
                QTest::keyClick(values->lineEdit(), Qt::Key_Backspace);
                typeText(value, values->lineEdit());
            }
            log(QStringLiteral("condition %1: '%2' '%3'")
                    .arg(i + 1)
                    .arg(ops->currentText(), value));
        }
        if (random_.percent(50))
            QTest::mouseClick(dialog->orButton(), Qt::LeftButton);
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        const bool ok = random_.percent(85);
        log(ok ? QStringLiteral("OK") : QStringLiteral("Cancel"));
        QTest::mouseClick(buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                          Qt::LeftButton);
        settle();
        // Accepted or cancelled, it deletes itself.
        if (dialog && dialog->isVisible()) {
            log(QStringLiteral("refused, Cancel"));
            QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            settle();
        }
    }

    void clearFilterOf(TfSimple* form) {
        QToolButton* clear = gridOf(form)->filterBar()->clearButton();
        const QPoint centre = clear->rect().center();
        if (!clear->isVisible() || !bringForward(form, centre, clear))
            return;
        log(QStringLiteral("clear the filter of %1").arg(nameOf(form)));
        clickAt(clear, centre);
    }

    void clearFilter() { clearFilterOf(someForm()); }

    void navigate() {
        TfSimple* form = someForm();
        grid::Navigator* navigator = gridOf(form)->navigator();
        auto which =
            static_cast<grid::Navigator::Button>(random_.below(grid::Navigator::buttonCount));
        QToolButton* button = navigator->button(which);
        const QPoint centre = button->rect().center();
        if (!bringForward(form, centre, button)) {
            log(QStringLiteral("navigator of %1 out of reach").arg(nameOf(form)));
            return;
        }
        log(QStringLiteral("navigator %1 of %2").arg(button->accessibleName(), nameOf(form)));
        clickAt(button, centre);
    }

    void indicatorClick() {
        TfSimple* form = someForm();
        grid::TableView* view = viewOf(form);
        const QModelIndex shown = someCell(form);
        if (!shown.isValid())
            return;
        QHeaderView* indicator = view->verticalHeader();
        if (form->isMinimized())
            bringForward(form, {}, nullptr);
        view->scrollTo(shown);
        settle();
        const QPoint place(indicator->width() / 2, indicator->sectionViewportPosition(shown.row()) +
                                                       indicator->sectionSize(shown.row()) / 2);
        if (!bringForward(form, place, indicator->viewport())) {
            log(QStringLiteral("row indicator of %1 out of reach").arg(nameOf(form)));
            return;
        }
        log(QStringLiteral("row indicator of %1 row %2").arg(nameOf(form)).arg(shown.row()));
        clickAt(indicator->viewport(), place);
    }

    // --- after every action ---

    // A custom filter dialog that came up (a loose Return on its list entry, say) is dealt with
    // before the next action, as a person would: it blocks the window.
    void finishOpenDialog() {
        for (TfSimple* form : {static_cast<TfSimple*>(fUnit), static_cast<TfSimple*>(fBattle)}) {
            grid::FilterController* filter = gridOf(form)->filter();
            grid::CustomFilterDialog* dialog = filter->dialog();
            if (!dialog || !dialog->isVisible())
                continue;
            const int column = filter->list() ? filter->list()->column() : 0;
            log(QStringLiteral("the custom filter dialog of %1").arg(nameOf(form)));
            fillCustomDialog(dialog, viewOf(form)->tableModel()->isNumeric(column));
            settle();
            require(!filter->dialog() || !filter->dialog()->isVisible(),
                    QStringLiteral("the custom filter dialog stayed open"));
        }
    }

    void checkBoxes() {
        for (qsizetype i = boxesBefore_; i < boxes_.size(); ++i) {
            const QString& box = boxes_[i];
            if (trace_)
                std::fprintf(stderr, "    box: %s\n", qPrintable(box));
            require(box.startsWith(QStringLiteral("Brenmo: ")),
                    QStringLiteral("box caption: ") + box);
            require(knownMessage(box.mid(8), customDialogSeen_),
                    QStringLiteral("unknown message: ") + box);
        }
    }

    static void checkTables() {
        const MemTable& units = fUnit->mdMain;
        require(units.active() && units.rowCount() == 9 && units.recordCount() == 9,
                QStringLiteral("the catalogue holds %1 rows").arg(units.rowCount()));
        for (int row = 0; row < 9; ++row)
            require(
                units.recIdAt(row) == row + 1,
                QStringLiteral("catalogue row %1 has RecId %2").arg(row).arg(units.recIdAt(row)));
        for (int row = 0; row < 9; ++row) {
            for (int f = 1; f < units.fieldCount(); ++f) {
                const table::Field& field = units.field(f);
                const FieldValue& v = units.valueAt(row, f);
                if (table::isNull(v))
                    continue;
                if (field.isNumeric()) {
                    const auto* n = std::get_if<std::int32_t>(&v);
                    require(n && *n >= 0 && *n <= 65535,
                            QStringLiteral("catalogue row %1 %2 holds %3")
                                .arg(row)
                                .arg(QString::fromStdString(field.name()), valueText(v)));
                } else {
                    const auto* s = std::get_if<std::string>(&v);
                    require(s && codePoints(*s) <= catalogue::nameSize,
                            QStringLiteral("catalogue row %1 NAME holds %2")
                                .arg(row)
                                .arg(valueText(v)));
                }
            }
        }

        const MemTable& sheet = fBattle->mdMain;
        require(sheet.active() && sheet.rowCount() == 9 && sheet.recordCount() == 9,
                QStringLiteral("the sheet holds %1 rows").arg(sheet.rowCount()));
        const int rUnit = sheet.fieldByName("R_UNIT").index();
        for (int row = 0; row < 9; ++row) {
            require(sheet.recIdAt(row) == 9 - row,
                    QStringLiteral("sheet row %1 has RecId %2").arg(row).arg(sheet.recIdAt(row)));
            require(sheet.valueAt(row, rUnit) == FieldValue(std::int32_t{9 - row}),
                    QStringLiteral("sheet row %1 has R_UNIT %2")
                        .arg(row)
                        .arg(valueText(sheet.valueAt(row, rUnit))));
        }
    }

    // Each grid keeps a current cell while it shows rows, on the table's current row when that
    // row is shown.
    static void checkViews() {
        for (TfSimple* form : {static_cast<TfSimple*>(fUnit), static_cast<TfSimple*>(fBattle)}) {
            grid::TableView* view = viewOf(form);
            const grid::ProxyModel* proxy = view->proxyModel();
            require(view->tableModel()->rowCount() == 9, QStringLiteral("%1 models %2 rows")
                                                             .arg(nameOf(form))
                                                             .arg(view->tableModel()->rowCount()));
            if (proxy->rowCount() == 0)
                continue;
            const QModelIndex current = view->currentIndex();
            require(current.isValid(), QStringLiteral("%1 has no current cell").arg(nameOf(form)));
            const int tableRow = view->table()->currentRow();
            const QModelIndex tableShown =
                proxy->mapFromSource(view->tableModel()->index(tableRow, 0));
            if (tableShown.isValid())
                require(tableShown.row() == current.row(),
                        QStringLiteral("%1 shows row %2 as current, the table is on row %3")
                            .arg(nameOf(form))
                            .arg(proxy->mapToSource(current).row())
                            .arg(tableRow));
        }
    }

    std::uint64_t seed_;
    Random random_;
    QStringList& boxes_;
    bool trace_;
    QString action_;
    qsizetype boxesBefore_ = 0;
    qsizetype boxesSeen_ = 0;
    bool customDialogSeen_ = false;
    int typed_ = 0;
    int calculations_ = 0;
    int written_ = 0;
    int calculationBoxes_ = 0;
};

} // namespace

class RandomUseTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void randomUse_data();
    void randomUse();

private:
    std::unique_ptr<Application> app;
    QStringList boxes;
};

void RandomUseTest::initTestCase() {
    installCrashNote();
    qtTestHandler = qInstallMessageHandler(quietPlatform);
}

void RandomUseTest::init() {
    boxes.clear();
    app = std::make_unique<Application>(appArgc, appArgv);
    application::ErrorBox::setPresenter(
        [this](const QString& caption, const QString& text) { boxes << caption + ": " + text; });
    shell::createForms(*app);
    fMain->show();
    fMain->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fMain));
}

void RandomUseTest::cleanup() {
    application::ErrorBox::setPresenter({});
    app.reset();
}

void RandomUseTest::randomUse_data() {
    QTest::addColumn<quint64>("seed");
    for (std::uint64_t seed : seedsToRun())
        QTest::addRow("seed %llu", static_cast<unsigned long long>(seed))
            << static_cast<quint64>(seed);
}

void RandomUseTest::randomUse() {
    QFETCH(quint64, seed);
    const int actions = actionsPerSeed();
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
    appArgc = argc;
    appArgv = argv;
    RandomUseTest test;
    return runWithPrivateHome(test, argc, argv);
}

#include "RandomUseTest.moc"
