/*
 * Builds a dialog of two operator and value rows joined by AND or OR, prefills it from an existing
 * filter, and turns the entries into a ColumnFilter on OK. Each operator box stores its
 * FilterOperator as int item data, with an invalid QVariant for the second row's "(none)", and
 * setCondition, updateValueBoxes and condition all work from that data. accept reads both rows
 * through condition, which throws DataError on a bad entry, and stores the result in filter_ only
 * when nothing threw.
 */
#include "CustomFilterDialog.h"

#include "CellValue.h"

#include "application/Guard.h"
#include "table/DataError.h"
#include "table/IntegerText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace grid {

namespace {

// Offered for every column; patternOperators are appended only for text columns.
constexpr FilterOperator numberOperators[] = {
    FilterOperator::Equal,       FilterOperator::NotEqual, FilterOperator::Less,
    FilterOperator::LessOrEqual, FilterOperator::Greater,  FilterOperator::GreaterOrEqual,
    FilterOperator::Blank,       FilterOperator::NotBlank,
};
constexpr FilterOperator patternOperators[] = {FilterOperator::Like, FilterOperator::NotLike};

} // namespace

CustomFilterDialog::CustomFilterDialog(const QString& caption, bool numeric,
                                       const std::vector<QVariant>& values,
                                       const ColumnFilter* current, QWidget* parent)
    : QDialog(parent)
    , numeric_(numeric) {
    setObjectName(QStringLiteral("GridCustomFilter"));
    setWindowTitle(QStringLiteral("Custom Filter"));
    // The dialog window takes its font, palette and locale from its parent widget.
    setAttribute(Qt::WA_WindowPropagation);

    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Show rows where:"), this);
    auto* column = new QLabel(caption, this);
    column->setObjectName(QStringLiteral("GridCustomFilterColumn"));
    column->setTextFormat(Qt::PlainText);
    QFont bold = column->font();
    bold.setBold(true);
    column->setFont(bold);
    layout->addWidget(intro);
    layout->addWidget(column);

    auto* conditions = new QGridLayout;
    QStringList texts;
    for (const QVariant& v : values)
        texts << shownText(v);
    for (int i = 0; i < 2; ++i) {
        const QString number = QString::number(i + 1);
        operators_[i] = new QComboBox(this);
        operators_[i]->setObjectName(QStringLiteral("GridCustomFilterOperator") + number);
        operators_[i]->setAccessibleName(QStringLiteral("Condition ") + number);
        fillOperators(operators_[i], i == 1);
        values_[i] = new QComboBox(this);
        values_[i]->setObjectName(QStringLiteral("GridCustomFilterValue") + number);
        values_[i]->setAccessibleName(QStringLiteral("Value ") + number);
        values_[i]->setEditable(true);
        // NoInsert keeps typed text out of the list, so the list stays the column's values.
        values_[i]->setInsertPolicy(QComboBox::NoInsert);
        // Completing "1" to "100000" as the user types would filter on a value never typed.
        values_[i]->setCompleter(nullptr);
        values_[i]->addItems(texts);
        // With no item chosen, the edit text starts empty rather than showing the first value.
        values_[i]->setCurrentIndex(-1);
        values_[i]->setMinimumContentsLength(12);
        // Connected after fillOperators, so filling the box does not call updateValueBoxes; the
        // constructor calls it once at the end instead.
        connect(operators_[i], &QComboBox::currentIndexChanged, this,
                [this] { application::guarded([this] { updateValueBoxes(); }); });
    }
    and_ = new QRadioButton(QStringLiteral("AND"), this);
    and_->setObjectName(QStringLiteral("GridCustomFilterAnd"));
    or_ = new QRadioButton(QStringLiteral("OR"), this);
    or_->setObjectName(QStringLiteral("GridCustomFilterOr"));
    and_->setChecked(true);
    auto* joins = new QHBoxLayout;
    joins->addWidget(and_);
    joins->addWidget(or_);
    joins->addStretch(1);
    conditions->addWidget(operators_[0], 0, 0);
    conditions->addWidget(values_[0], 0, 1);
    conditions->addLayout(joins, 1, 0, 1, 2);
    conditions->addWidget(operators_[1], 2, 0);
    conditions->addWidget(values_[1], 2, 1);
    conditions->setColumnStretch(1, 1);
    layout->addLayout(conditions);

    if (!numeric) {
        auto* hint = new QLabel(QStringLiteral("Use _ to represent any single character\n"
                                               "Use % to represent any series of characters"),
                                this);
        hint->setTextFormat(Qt::PlainText);
        layout->addWidget(hint);
    }

    // Top to bottom, as the conditions read.
    setTabOrder(operators_[0], values_[0]);
    setTabOrder(values_[0], and_);
    setTabOrder(and_, or_);
    setTabOrder(or_, operators_[1]);
    setTabOrder(operators_[1], values_[1]);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CustomFilterDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CustomFilterDialog::reject);
    layout->addWidget(buttons);

    // A pattern operator in `current` is not in a number column's list; setCondition then leaves
    // the box's default choice.
    if (current) {
        setCondition(0, current->first());
        if (current->second())
            setCondition(1, *current->second());
        (current->join() == FilterJoin::Or ? or_ : and_)->setChecked(true);
    }
    // Needed even with a prefilled filter: setting a box to the index it already has, such as
    // Equal at index 0 of the first box, emits no currentIndexChanged.
    updateValueBoxes();
    operators_[0]->setFocus();
}

QComboBox* CustomFilterDialog::operatorBox(int condition) const {
    // Any condition other than 0 means the second row, so 5 gives operators_[1].
    return operators_[condition == 0 ? 0 : 1];
}

QComboBox* CustomFilterDialog::valueBox(int condition) const {
    return values_[condition == 0 ? 0 : 1];
}

// The invalid QVariant of "(none)" is how condition and updateValueBoxes recognise a left-out row;
// each operator is stored as its int value for findData and currentData.
void CustomFilterDialog::fillOperators(QComboBox* box, bool optional) const {
    // The second condition may be left out.
    if (optional)
        box->addItem(QStringLiteral("(none)"), QVariant());
    for (FilterOperator op : numberOperators)
        box->addItem(operatorName(op), static_cast<int>(op));
    if (!numeric_)
        for (FilterOperator op : patternOperators)
            box->addItem(operatorName(op), static_cast<int>(op));
}

void CustomFilterDialog::setCondition(int condition, const FilterCondition& c) {
    QComboBox* ops = operatorBox(condition);
    // findData gives -1 when the operator is not offered here, and the box then keeps its current
    // choice.
    const int at = ops->findData(static_cast<int>(c.op));
    if (at >= 0)
        ops->setCurrentIndex(at);
    // Operators taking no operand leave the value box's text untouched.
    if (takesOperand(c.op))
        valueBox(condition)->setEditText(shownText(c.operand));
}

void CustomFilterDialog::updateValueBoxes() {
    for (int i = 0; i < 2; ++i) {
        const QVariant op = operators_[i]->currentData();
        // Disabled both for "(none)" and for operators that take no operand.
        values_[i]->setEnabled(op.isValid() &&
                               takesOperand(static_cast<FilterOperator>(op.toInt())));
    }
}

std::optional<FilterCondition> CustomFilterDialog::condition(int i) const {
    const QVariant data = operatorBox(i)->currentData();
    if (!data.isValid())
        return std::nullopt;
    const auto op = static_cast<FilterOperator>(data.toInt());
    if (!takesOperand(op))
        return FilterCondition{op, {}};
    const QString text = valueBox(i)->currentText();
    // Whitespace alone counts as a missing value.
    if (text.trimmed().isEmpty())
        throw table::DataError("The condition '" + operatorName(op).toStdString() +
                               "' needs a value");
    // A text pattern is kept as typed, surrounding spaces included.
    if (!numeric_)
        return FilterCondition{op, text};
    // Only number columns trim before parsing; for example " 42 " becomes 42, stored as qlonglong.
    const std::optional<std::int32_t> number =
        table::parseIntegerText(text.trimmed().toStdString());
    if (!number)
        throw table::DataError("'" + text.toStdString() + "' is not a valid integer value");
    return FilterCondition{op, QVariant(static_cast<qlonglong>(*number))};
}

void CustomFilterDialog::accept() {
    // A local, so a refused OK leaves filter_ as it was.
    std::optional<ColumnFilter> chosen;
    const bool valid = application::guarded([&] {
        // The first row's box has no "(none)", so its data is always valid and value() holds; it
        // is read before the second row, so its error is the one reported.
        const std::optional<FilterCondition> first = condition(0);
        const std::optional<FilterCondition> second = condition(1);
        chosen = ColumnFilter::custom(first.value(), second,
                                      or_->isChecked() ? FilterJoin::Or : FilterJoin::And);
    });
    // When guarded reports failure, as after a DataError from condition, the dialog stays open and
    // filter_ keeps its previous value.
    if (!valid)
        return;
    filter_ = chosen;
    QDialog::accept();
}

} // namespace grid
