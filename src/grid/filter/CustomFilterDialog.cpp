#include "CustomFilterDialog.h"

#include "grid/CellValue.h"
#include "grid/TextFieldRule.h"

#include "application/Guard.h"
#include "application/GuardedConnect.h"
#include "table/IntegerText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace grid {

namespace {

constexpr FilterOperator numberOperators[] = {
    FilterOperator::Equal,       FilterOperator::NotEqual, FilterOperator::Less,
    FilterOperator::LessOrEqual, FilterOperator::Greater,  FilterOperator::GreaterOrEqual,
    FilterOperator::Blank,       FilterOperator::NotBlank,
};
constexpr FilterOperator patternOperators[] = {FilterOperator::Like, FilterOperator::NotLike};

QString needsValue() {
    return QStringLiteral("Needs a value");
}

QString notANumber() {
    return QStringLiteral("Not a whole number");
}

QString outOfRange(const CustomFilterDialog::NumberRange& range) {
    return QStringLiteral("Must be from %1 to %2").arg(range.min).arg(range.max);
}

// The colours of a value box that holds a condition's fault: its background a quarter of the way
// to red, light enough for the text to stay readable; the rest as the box would have it.
QPalette marked(const QColor& base) {
    const QColor warning(230, 40, 40);
    const auto towards = [](int from, int to) { return (from * 3 + to) / 4; };
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(towards(base.red(), warning.red()),
                                            towards(base.green(), warning.green()),
                                            towards(base.blue(), warning.blue())));
    return palette;
}

} // namespace

CustomFilterDialog::CustomFilterDialog(const QString& caption, std::optional<NumberRange> numbers,
                                       const std::vector<QVariant>& values,
                                       const ColumnFilter* current, QWidget* parent)
    : QDialog(parent)
    , numbers_(numbers) {
    setObjectName(QStringLiteral("GridCustomFilter"));
    setWindowTitle(QStringLiteral("Custom Filter"));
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
    // Wide enough for the longest reason, so that the dialog keeps its width as the user types.
    int reasonWidth = 0;
    for (const QString& reason :
         {needsValue(), notANumber(), numbers ? outOfRange(*numbers) : QString()})
        reasonWidth = std::max(reasonWidth, fontMetrics().horizontalAdvance(reason));
    for (int i = 0; i < 2; ++i) {
        const QString number = QString::number(i + 1);
        operators_[i] = new QComboBox(this);
        operators_[i]->setObjectName(QStringLiteral("GridCustomFilterOperator") + number);
        operators_[i]->setAccessibleName(QStringLiteral("Condition %1 operator").arg(number));
        // Over AT-SPI a combo box is named by its value and by what labels it: a label nobody
        // sees gives the operator box its name there too.
        auto* operatorLabel = new QLabel(operators_[i]->accessibleName(), this);
        operatorLabel->setBuddy(operators_[i]);
        operatorLabel->hide();
        fillOperators(operators_[i], i == 1);
        values_[i] = new QComboBox(this);
        values_[i]->setObjectName(QStringLiteral("GridCustomFilterValue") + number);
        values_[i]->setAccessibleName(QStringLiteral("Condition %1 value").arg(number));
        values_[i]->setEditable(true);
        // The text being typed is the line editor's, which a screen reader meets first.
        values_[i]->lineEdit()->setAccessibleName(values_[i]->accessibleName());
        values_[i]->setInsertPolicy(QComboBox::NoInsert);
        // Completing "1" to "100000" as the user types would filter on a value never typed.
        values_[i]->setCompleter(nullptr);
        values_[i]->addItems(texts);
        values_[i]->setCurrentIndex(-1);
        values_[i]->setMinimumContentsLength(12);
        // A text column's value is compared with names, which hold no control character: it
        // takes a name's characters, so that the box shows what is compared. Its length is not a
        // name's (a pattern can be longer).
        if (!numbers)
            values_[i]->setValidator(new TextFieldRule(0, values_[i]));
        reasons_[i] = new QLabel(this);
        reasons_[i]->setObjectName(QStringLiteral("GridCustomFilterReason") + number);
        reasons_[i]->setTextFormat(Qt::PlainText);
        reasons_[i]->setMinimumWidth(reasonWidth);
        // Labels the value box for a screen reader (its labelled-by relation) as well as
        // describing it.
        reasons_[i]->setBuddy(values_[i]);
        application::connectGuarded(operators_[i], &QComboBox::currentIndexChanged, this,
                                    &CustomFilterDialog::check);
        application::connectGuarded(values_[i], &QComboBox::editTextChanged, this,
                                    &CustomFilterDialog::check);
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
    conditions->addWidget(reasons_[0], 0, 2);
    conditions->addLayout(joins, 1, 0, 1, 3);
    conditions->addWidget(operators_[1], 2, 0);
    conditions->addWidget(values_[1], 2, 1);
    conditions->addWidget(reasons_[1], 2, 2);
    conditions->setColumnStretch(1, 1);
    layout->addLayout(conditions);

    if (!numbers) {
        auto* hint = new QLabel(QStringLiteral("Use _ to represent any single character\n"
                                               "Use % to represent any series of characters"),
                                this);
        hint->setTextFormat(Qt::PlainText);
        layout->addWidget(hint);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &CustomFilterDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CustomFilterDialog::reject);
    layout->addWidget(buttons);

    // Top to bottom, as the conditions read, then OK and Cancel.
    setTabOrder(operators_[0], values_[0]);
    setTabOrder(values_[0], and_);
    setTabOrder(and_, or_);
    setTabOrder(or_, operators_[1]);
    setTabOrder(operators_[1], values_[1]);
    setTabOrder(values_[1], ok_);
    setTabOrder(ok_, buttons->button(QDialogButtonBox::Cancel));

    if (current) {
        setCondition(0, current->first());
        if (current->second())
            setCondition(1, *current->second());
        (current->join() == FilterJoin::Or ? or_ : and_)->setChecked(true);
    }
    check();
    operators_[0]->setFocus();
}

QComboBox* CustomFilterDialog::operatorBox(int condition) const {
    return operators_[condition == 0 ? 0 : 1];
}

QComboBox* CustomFilterDialog::valueBox(int condition) const {
    return values_[condition == 0 ? 0 : 1];
}

QString CustomFilterDialog::reason(int condition) const {
    return reasons_[condition == 0 ? 0 : 1]->text();
}

void CustomFilterDialog::fillOperators(QComboBox* box, bool optional) const {
    // The second condition may be left out.
    if (optional)
        box->addItem(QStringLiteral("(none)"), QVariant());
    for (FilterOperator op : numberOperators)
        box->addItem(operatorName(op), static_cast<int>(op));
    if (!numbers_)
        for (FilterOperator op : patternOperators)
            box->addItem(operatorName(op), static_cast<int>(op));
}

void CustomFilterDialog::setCondition(int condition, const FilterCondition& c) {
    QComboBox* ops = operatorBox(condition);
    const int at = ops->findData(static_cast<int>(c.op));
    if (at >= 0)
        ops->setCurrentIndex(at);
    if (takesOperand(c.op))
        valueBox(condition)->setEditText(shownText(c.operand));
}

CustomFilterDialog::Reading CustomFilterDialog::read(int i) const {
    const QVariant data = operatorBox(i)->currentData();
    if (!data.isValid())
        return {};
    const auto op = static_cast<FilterOperator>(data.toInt());
    if (!takesOperand(op))
        return {FilterCondition{op, {}}, {}};
    const QString text = valueBox(i)->currentText();
    if (!numbers_) {
        if (text.trimmed().isEmpty())
            return {std::nullopt, needsValue()};
        return {FilterCondition{op, text}, {}};
    }
    // A cell's rules: an empty text is no number, any other text is read as it stands (a
    // trailing space makes it no number).
    if (text.isEmpty())
        return {std::nullopt, needsValue()};
    const std::optional<std::int32_t> number = table::parseIntegerText(text.toStdString());
    if (!number)
        return {std::nullopt, notANumber()};
    if (*number < numbers_->min || *number > numbers_->max)
        return {std::nullopt, outOfRange(*numbers_)};
    return {FilterCondition{op, QVariant(static_cast<qlonglong>(*number))}, {}};
}

void CustomFilterDialog::check() {
    // Nothing to show before the dialog is whole.
    if (!ok_)
        return;
    bool usable = true;
    for (int i = 0; i < 2; ++i) {
        const QVariant op = operators_[i]->currentData();
        values_[i]->setEnabled(op.isValid() &&
                               takesOperand(static_cast<FilterOperator>(op.toInt())));
        const QString why = read(i).reason;
        usable = usable && why.isEmpty();
        reasons_[i]->setText(why);
        values_[i]->setAccessibleDescription(why);
        values_[i]->lineEdit()->setAccessibleDescription(why);
        values_[i]->setPalette(why.isEmpty() ? QPalette()
                                             : marked(palette().color(QPalette::Base)));
    }
    ok_->setEnabled(usable);
}

void CustomFilterDialog::accept() {
    std::optional<ColumnFilter> chosen;
    application::guarded([&] {
        const Reading first = read(0);
        const Reading second = read(1);
        if (!first.condition || !second.reason.isEmpty())
            return;
        chosen = ColumnFilter::custom(*first.condition, second.condition,
                                      or_->isChecked() ? FilterJoin::Or : FilterJoin::And);
    });
    if (!chosen)
        return;
    filter_ = chosen;
    QDialog::accept();
}

} // namespace grid
