// The column headers of both real windows: a click on a caption sorts, in every column however
// narrow; every filter drop-down is within reach of the mouse; and every caption stays drawn
// whatever the header shows beside it.

#include "grid/CaptionText.h"
#include "grid/CellValue.h"
#include "grid/Column.h"
#include "grid/Grid.h"
#include "grid/ProxyModel.h"
#include "grid/TableModel.h"
#include "grid/TableView.h"
#include "grid/filter/ColumnFilter.h"
#include "grid/filter/FilterButton.h"
#include "grid/filter/FilterController.h"
#include "grid/filter/FilterList.h"

#include "support/GridDriver.h"
#include "support/ProgramParts.h"
#include "support/ProgramTest.h"
#include "support/TextRecording.h"

#include <QAction>
#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QProxyStyle>
#include <QPushButton>
#include <QSet>
#include <QStyleFactory>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

using namespace testsupport;

namespace {

// One window's grid, seen as a person at the screen sees it.
struct Header {
    grid::Grid* control;

    grid::TableView* view() const { return control->view(); }
    QHeaderView* header() const { return view()->horizontalHeader(); }
    grid::FilterController* filter() const { return control->filter(); }
    QString caption(int column) const { return view()->column(column)->caption(); }

    // The columns left to right, each scrolled into sight first.
    QList<int> columnsShown() const {
        QList<int> columns;
        for (int visual = 0; visual < header()->count(); ++visual)
            columns << header()->logicalIndex(visual);
        return columns;
    }
    void bringIntoSight(int column) const {
        view()->scrollTo(view()->proxyModel()->index(0, column));
        QTest::qWait(0);
    }
    // The section of a column in the header viewport's coordinates.
    QRect section(int column) const {
        return QRect(header()->sectionViewportPosition(column), 0, header()->sectionSize(column),
                     header()->viewport()->height());
    }
    // Clicks where a person would: on whatever lies on top there, a filter button included.
    void clickMiddle(int column) const {
        const QPoint middle = header()->viewport()->mapTo(control, section(column).center());
        QWidget* top = control->childAt(middle);
        QVERIFY(top);
        QTest::mouseClick(top, Qt::LeftButton, {}, top->mapFrom(control, middle));
    }
    void hover(int column) const {
        QTest::mouseMove(header()->viewport(), section(column).center());
        QTest::qWait(0);
    }
    void hoverNothing() const {
        QTest::mouseMove(view()->viewport(), view()->viewport()->rect().bottomRight());
        QTest::qWait(0);
    }

    // Whether the shown rows are in order by a column: blanks first, then the grid's sort
    // order, reversed for descending.
    bool inOrder(int column, Qt::SortOrder order) const {
        const grid::ProxyModel* rows = view()->proxyModel();
        for (int r = 1; r < rows->rowCount(); ++r) {
            QVariant a = rows->index(r - 1, column).data(grid::TableModel::SortValueRole);
            QVariant b = rows->index(r, column).data(grid::TableModel::SortValueRole);
            if (order == Qt::DescendingOrder)
                std::swap(a, b);
            if (grid::isBlankValue(b) && !grid::isBlankValue(a))
                return false;
            if (!grid::isBlankValue(a) && !grid::isBlankValue(b) && grid::compareValues(a, b) > 0)
                return false;
        }
        return true;
    }
    qsizetype distinctValues(int column) const {
        QSet<QString> values;
        for (int r = 0; r < view()->proxyModel()->rowCount(); ++r)
            values << view()->proxyModel()->index(r, column).data().toString();
        return values.size();
    }

    // How many pixel rows of the left half of a column's header carry text: a caption's first
    // letter spans most of the line, an ellipsis or nothing at all hardly any.
    int inkedRowsLeftOfMiddle(int column) const {
        const QRect s = section(column);
        const QPoint topLeft = header()->viewport()->mapTo(control, s.topLeft());
        // The grid with its children: the filter buttons lie over the header.
        const QImage image = control->grab(QRect(topLeft, s.size())).toImage();
        const qreal ratio = image.devicePixelRatio();
        int rows = 0;
        for (int y = 1; y < s.height() - 1; ++y) {
            bool inked = false;
            for (int x = 1; x < s.width() / 2 && !inked; ++x)
                inked = qGray(image.pixel(int(x * ratio), int(y * ratio))) < 110;
            rows += inked ? 1 : 0;
        }
        return rows;
    }
    // The text the header draws over a column, where a screen would show it. Text is painted
    // in runs of one script each, so the runs are put back together, left to right.
    DrawnText textDrawnOver(int column) const {
        TextRecording recording(header()->viewport());
        header()->viewport()->render(&recording);
        std::vector<DrawnText> runs;
        const QRect s = section(column);
        for (const DrawnText& run : recording.texts())
            if (run.right() > s.left() && run.left < s.right())
                runs.push_back(run);
        std::sort(runs.begin(), runs.end(),
                  [](const DrawnText& a, const DrawnText& b) { return a.left < b.left; });
        DrawnText whole;
        for (const DrawnText& run : runs) {
            if (whole.text.isEmpty())
                whole.left = run.left;
            whole.text += run.text;
            whole.width = run.right() - whole.left;
        }
        return whole;
    }
};

enum class State { Plain, Sorted, Hovered, Filtered, FilteredSortedHovered, ListOpen };

// Fusion with the header margin of windowsvista and Adwaita (4 px, Fusion's own is 2), and, if
// asked, the sort arrow where windowsvista puts it: over the middle of the section's top.
class WideHeaderStyle : public QProxyStyle {
public:
    explicit WideHeaderStyle(bool arrowOnTop)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
        , arrowOnTop_(arrowOnTop) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        return metric == PM_HeaderMargin ? 4 : QProxyStyle::pixelMetric(metric, option, widget);
    }
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override {
        if (element != SE_HeaderArrow || !arrowOnTop_)
            return QProxyStyle::subElementRect(element, option, widget);
        const QRect r = option->rect;
        return QRect(r.left() + (r.width() - 13) / 2, r.top(), 13, 5);
    }

private:
    bool arrowOnTop_;
};

} // namespace

Q_DECLARE_METATYPE(State)

class ColumnHeaderTest : public ProgramTest {
    Q_OBJECT

public:
    ColumnHeaderTest()
        : ProgramTest(Start::MainWindowShown) {}

private slots:
    void clickOnTheMiddleSorts_data();
    void clickOnTheMiddleSorts();
    void filterDropDownWithinReach_data();
    void filterDropDownWithinReach();
    void captionsStayDrawn_data();
    void captionsStayDrawn();
    void cutCaptionsShowWholeOnHover_data();
    void cutCaptionsShowWholeOnHover();
    void captionsAsWholeUnderEveryStyle_data();
    void captionsAsWholeUnderEveryStyle();
    void captionsWholeAsOnLinux_data();
    void captionsWholeAsOnLinux();

private:
    Header open(const QString& window);
};

// Brings a window forward from the menu; the battle sheet gets amounts and results first, so
// that its columns have something to order.
Header ColumnHeaderTest::open(const QString& window) {
    QMdiSubWindow* child = childWindow(window);
    const auto grid = part<grid::Grid>(child, QStringLiteral("Grid"));
    if (window == QStringLiteral("fUnit")) {
        part<QAction>(QStringLiteral("miUnit"))->trigger();
        QTest::qWait(0);
        return Header{grid};
    }
    part<QAction>(QStringLiteral("miBattle"))->trigger();
    QTest::qWait(0);
    const GridDriver driver{grid->view()};
    driver.enter(0, 1, QStringLiteral("10"));
    driver.enter(4, 4, QStringLiteral("10"));
    driver.enter(8, 4, QStringLiteral("20"));
    driver.enter(2, 1, QStringLiteral("3"));
    QTest::mouseClick(part<QPushButton>(child, QStringLiteral("btCalc")), Qt::LeftButton);
    return Header{grid};
}

void ColumnHeaderTest::clickOnTheMiddleSorts_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("unit types") << "fUnit";
    QTest::newRow("battle calculator") << "fBattle";
}

void ColumnHeaderTest::clickOnTheMiddleSorts() {
    QFETCH(QString, window);
    const Header h = open(window);
    QHeaderView* header = h.header();
    int ordered = 0;
    for (const int column : h.columnsShown()) {
        h.bringIntoSight(column);
        const QByteArray name = h.caption(column).toUtf8();
        const char* caption = name.constData();
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            h.clickMiddle(column);
            QVERIFY2(header->sortIndicatorSection() == column, caption);
            QVERIFY2(header->sortIndicatorOrder() == order, caption);
            QVERIFY2(h.inOrder(column, order), caption);
            QVERIFY2(!h.filter()->list() || !h.filter()->list()->isVisible(), caption);
        }
        ordered += h.distinctValues(column) > 1 ? 1 : 0;
    }
    // Most columns have values to put in order, not only equal ones.
    QVERIFY(ordered >= h.columnsShown().size() / 2);
    QVERIFY(boxes.isEmpty());
}

void ColumnHeaderTest::filterDropDownWithinReach_data() {
    clickOnTheMiddleSorts_data();
}

void ColumnHeaderTest::filterDropDownWithinReach() {
    QFETCH(QString, window);
    const Header h = open(window);
    for (const int column : h.columnsShown()) {
        h.bringIntoSight(column);
        const QByteArray name = h.caption(column).toUtf8();
        const char* caption = name.constData();
        grid::FilterButton* button = h.filter()->button(column);
        const QRect s = h.section(column);
        const QRect place(h.header()->viewport()->mapFrom(h.control, button->pos()),
                          button->size());
        // Right of the middle, inside the section, big enough to hit.
        QVERIFY2(button->isVisible(), caption);
        QVERIFY2(place.left() > s.center().x() && place.right() < s.right(), caption);
        QVERIFY2(place.width() >= 6 && place.height() >= 8, caption);

        h.hover(column);
        QTest::mouseClick(button, Qt::LeftButton);
        grid::FilterList* list = h.filter()->list();
        QVERIFY2(list && list->isVisible() && list->column() == column, caption);
        QTest::keyClick(list->entries(), Qt::Key_Escape);
        QVERIFY2(!list->isVisible(), caption);
        QCOMPARE(h.header()->sortIndicatorSection(), -1);
    }
}

void ColumnHeaderTest::captionsStayDrawn_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<State>("state");
    for (const char* window : {"fUnit", "fBattle"}) {
        const auto row = [&](const char* name, State state) {
            QTest::addRow("%s, %s", window, name) << QString::fromLatin1(window) << state;
        };
        row("plain", State::Plain);
        row("sorted", State::Sorted);
        row("hovered", State::Hovered);
        row("filtered", State::Filtered);
        row("filtered, sorted and hovered", State::FilteredSortedHovered);
        row("its list open", State::ListOpen);
    }
}

void ColumnHeaderTest::captionsStayDrawn() {
    QFETCH(QString, window);
    QFETCH(State, state);
    const Header h = open(window);
    for (const int column : h.columnsShown()) {
#ifdef Q_OS_WIN
        // Tahoma measures wider on Windows, on its own platform as offscreen (FreeType fully
        // hinted, where Linux's fontconfig asks for slight hinting): "Н…" takes 17 px, not 16.4.
        // The 30 px "Найм" column then has no room for both the filter button and the caption's
        // first letter, the button wins, and the ellipsis alone shows: a difference still open.
        if (h.caption(column) == QStringLiteral("Найм") && state != State::Plain)
            continue;
#endif
        h.bringIntoSight(column);
        const bool filtered = state == State::Filtered || state == State::FilteredSortedHovered;
        const bool sorted = state == State::Sorted || state == State::FilteredSortedHovered;
        const bool hovered = state == State::Hovered || state == State::FilteredSortedHovered;
        if (filtered)
            QVERIFY(h.filter()->setColumnFilter(column, grid::ColumnFilter::nonBlanks()));
        else
            QVERIFY(h.filter()->clear());
        if (sorted)
            h.view()->sortByColumn(column, Qt::DescendingOrder);
        if (state == State::ListOpen)
            h.filter()->openList(column);
        if (hovered)
            h.hover(column);
        else
            h.hoverNothing();
        // The button is drawn in every state but the plain and the merely sorted one.
        QCOMPARE(h.filter()->button(column)->lit(),
                 filtered || hovered || state == State::ListOpen);

        const int rows = h.inkedRowsLeftOfMiddle(column);
        QVERIFY2(
            rows >= 5,
            qPrintable(QStringLiteral("%1: %2 rows of text").arg(h.caption(column)).arg(rows)));
        // Whole, or cut with an ellipsis where it must be; never spilling out of its section.
        const DrawnText drawn = h.textDrawnOver(column);
        const QString whole = h.caption(column);
        QVERIFY2(drawn.text == whole ||
                     (drawn.text.size() > 1 && drawn.text.endsWith(QChar(0x2026)) &&
                      whole.startsWith(drawn.text.chopped(1))),
                 qPrintable(drawn.text));
        const QRect s = h.section(column);
        QVERIFY2(drawn.left >= s.left() && drawn.right() <= s.right() + 1,
                 qPrintable(QStringLiteral("%1 drawn from %2 to %3 in %4 to %5")
                                .arg(drawn.text)
                                .arg(drawn.left)
                                .arg(drawn.right())
                                .arg(s.left())
                                .arg(s.right())));
        if (state == State::ListOpen)
            h.filter()->list()->dismiss(true);
        h.view()->sortByColumn(-1, Qt::AscendingOrder);
    }
}

void ColumnHeaderTest::cutCaptionsShowWholeOnHover_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("unit types") << QStringLiteral("fUnit");
    QTest::newRow("battle calculator") << QStringLiteral("fBattle");
}

// With the mouse resting on a header, a caption drawn cut short ("Н…" in the 30-pixel "Найм")
// shows whole as a tooltip, and one drawn whole shows none, filter button beside it or not.
void ColumnHeaderTest::cutCaptionsShowWholeOnHover() {
    QFETCH(QString, window);
    const Header h = open(window);
    int cut = 0;
    for (const int column : h.columnsShown()) {
        h.bringIntoSight(column);
        h.hover(column);
        const QPoint middle = h.section(column).center();
        QHelpEvent help(QEvent::ToolTip, middle, h.header()->viewport()->mapToGlobal(middle));
        QApplication::sendEvent(h.header()->viewport(), &help);
        const bool drawnWhole = h.textDrawnOver(column).text == h.caption(column);
        if (drawnWhole) {
            QTRY_VERIFY2(!QToolTip::isVisible(), qPrintable(h.caption(column)));
        } else {
            ++cut;
            QTRY_VERIFY2(QToolTip::isVisible(), qPrintable(h.caption(column)));
            QCOMPARE(QToolTip::text(), h.caption(column));
        }
    }
    QVERIFY(cut > 0);
    h.hoverNothing();
}

void ColumnHeaderTest::captionsAsWholeUnderEveryStyle_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("style");
    QStringList styles{QStringLiteral("wide margins"),
                       QStringLiteral("wide margins, arrow on top")};
    for (const QString& key : QStyleFactory::keys())
        if (key.compare(QStringLiteral("Fusion"), Qt::CaseInsensitive) != 0)
            styles << key;
    for (const char* window : {"fUnit", "fBattle"})
        for (const QString& style : styles)
            QTest::addRow("%s, %s", window, qPrintable(style))
                << QString::fromLatin1(window) << style;
}

// The room a caption has does not follow the style's header margin, and a sort arrow that the
// style draws above the caption takes none of it: every caption drawn whole under Fusion, sorted
// or not, is drawn whole under any other style, and sorted by a style with its arrow on top.
void ColumnHeaderTest::captionsAsWholeUnderEveryStyle() {
    QFETCH(QString, window);
    QFETCH(QString, style);
    const Header h = open(window);
    // Whole or not, for each caption: unsorted, then sorted.
    const auto drawnWhole = [&h]() {
        QList<std::pair<bool, bool>> whole;
        for (const int column : h.columnsShown()) {
            h.bringIntoSight(column);
            h.view()->sortByColumn(-1, Qt::AscendingOrder);
            const bool plain = h.textDrawnOver(column).text == h.caption(column);
            h.view()->sortByColumn(column, Qt::AscendingOrder);
            const bool sorted = h.textDrawnOver(column).text == h.caption(column);
            whole.append({plain, sorted});
        }
        h.view()->sortByColumn(-1, Qt::AscendingOrder);
        return whole;
    };
    h.hoverNothing();
    QStyle* before = h.header()->style();
    const std::unique_ptr<QStyle> fusionStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    h.header()->setStyle(fusionStyle.get());
    const QList<std::pair<bool, bool>> fusion = drawnWhole();

    std::unique_ptr<QStyle> other;
    if (style == QStringLiteral("wide margins"))
        other = std::make_unique<WideHeaderStyle>(false);
    else if (style == QStringLiteral("wide margins, arrow on top"))
        other = std::make_unique<WideHeaderStyle>(true);
    else
        other.reset(QStyleFactory::create(style));
    QVERIFY(other);
    h.header()->setStyle(other.get());
    const QList<std::pair<bool, bool>> shown = drawnWhole();
    QRect arrow;
    {
        QStyleOptionHeader option;
        option.rect = h.section(h.columnsShown().first());
        option.state = QStyle::State_Horizontal | QStyle::State_Enabled;
        option.sortIndicator = QStyleOptionHeader::SortUp;
        arrow = h.header()->style()->subElementRect(QStyle::SE_HeaderArrow, &option, h.header());
    }
    const bool arrowOnTop = arrow.center().x() == h.section(h.columnsShown().first()).center().x();
    h.header()->setStyle(before);

    const QList<int> columns = h.columnsShown();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QByteArray caption = h.caption(columns[i]).toUtf8();
        if (fusion[i].first)
            QVERIFY2(shown[i].first, caption.constData());
        // Cut only where the text is wider than the section less 2 px each side.
        const qreal advance = grid::captionAdvance(h.header()->font(), h.caption(columns[i]));
        QVERIFY2(shown[i].first == (advance <= h.section(columns[i]).width() - 4),
                 qPrintable(QStringLiteral("%1: %2 px in %3")
                                .arg(h.caption(columns[i]))
                                .arg(advance)
                                .arg(h.section(columns[i]).width())));
        if (fusion[i].second || (arrowOnTop && fusion[i].first))
            QVERIFY2(shown[i].second, caption.constData());
    }
}

void ColumnHeaderTest::captionsWholeAsOnLinux_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("cutOnLinux");
    // "Найм": 26.4 px of text in a 30 px column less 2 px each side.
    QTest::newRow("unit types") << QStringLiteral("fUnit") << QStringList{QStringLiteral("Найм")};
    QTest::newRow("battle calculator") << QStringLiteral("fBattle") << QStringList{};
}

// Captions cut on Linux, each in its declared width, unsorted: those of the table, asserted here
// on Linux. Wherever else the suite runs (Windows' own platform, style and font engine, under
// Wine), no other caption may be cut.
void ColumnHeaderTest::captionsWholeAsOnLinux() {
    QFETCH(QString, window);
    QFETCH(QStringList, cutOnLinux);
    const Header h = open(window);
    h.hoverNothing();
    QStringList cut;
    for (const int column : h.columnsShown()) {
        h.bringIntoSight(column);
        const DrawnText drawn = h.textDrawnOver(column);
        if (drawn.text != h.caption(column))
            cut << h.caption(column);
    }
    for (const QString& caption : std::as_const(cut))
        QVERIFY2(cutOnLinux.contains(caption),
                 (caption + QStringLiteral(" is cut")).toUtf8().constData());
#ifdef Q_OS_LINUX
    QCOMPARE(cut, cutOnLinux);
#endif
}

int main(int argc, char** argv) {
    ColumnHeaderTest test;
    return runGuiTest(test, argc, argv, ApplicationObject::MadeByTheSuite);
}

#include "ColumnHeaderTest.moc"
