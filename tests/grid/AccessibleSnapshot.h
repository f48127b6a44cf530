#pragma once

// What a screen reader can learn of a grid, written down line by line, so that the grid's own
// accessible can be compared with Qt's for a table view in every scenario a reader meets; and
// what the view and an open cell's editor announce meanwhile, as the accessibility bridge would
// take it.

#include "GridFixture.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QAccessibleEvent;
class QAccessibleInterface;

namespace accessibletest {

// A step may leave a note of what it was told, for the comparison.
using Step = std::function<QString(gridtest::Fixture&, QAccessibleInterface* table)>;

// What happens to a grid between two looks at it.
struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

const std::vector<Scenario>& scenarios();

// Runs a scenario on a new grid and writes down what a reader learns after each step.
QStringList observe(const Scenario& scenario);

// The first difference of two observations, with the line before it, for a failure message.
QString firstDifference(const QStringList& expected, const QStringList& actual);

// The update handler that stands in for the accessibility bridge.
void recordAnnouncement(QAccessibleEvent* event);

// While set, an open cell's editor's text changes are written into `into` ("insert 0 "4" by …"),
// and what the bridge passes on of the editor ("focus", "caret", "insert "7"", "change").
// Null stops either.
void hearText(QStringList* into);
void hearEditor(QStringList* into);

} // namespace accessibletest
