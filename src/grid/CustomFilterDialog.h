#pragma once

#include "ColumnFilter.h"

#include <QDialog>

#include <optional>
#include <vector>

class QComboBox;
class QRadioButton;

namespace grid {

// "(Custom...)" of a filter list: one or two conditions on a column's values, joined by AND or
// OR. A number column compares numbers and offers no pattern tests; a text column adds "is like"
// and "is not like". Each value box offers the column's values and takes any other. OK refuses a
// missing value, or a number column's value that is no whole number, in the error box and stays
// open.
class CustomFilterDialog : public QDialog {
    Q_OBJECT
public:
    CustomFilterDialog(const QString& caption, bool numeric, const std::vector<QVariant>& values,
                       const ColumnFilter* current, QWidget* parent);

    // What OK accepted.
    const std::optional<ColumnFilter>& filter() const { return filter_; }

    QComboBox* operatorBox(int condition) const;
    QComboBox* valueBox(int condition) const;
    QRadioButton* andButton() const { return and_; }
    QRadioButton* orButton() const { return or_; }

    void accept() override;

private:
    void fillOperators(QComboBox* box, bool optional) const;
    void setCondition(int condition, const FilterCondition& c);
    // The condition as entered; nothing when it is left out, a DataError when it is wrong.
    std::optional<FilterCondition> condition(int condition) const;
    void updateValueBoxes();

    bool numeric_;
    QComboBox* operators_[2];
    QComboBox* values_[2];
    QRadioButton* and_;
    QRadioButton* or_;
    std::optional<ColumnFilter> filter_;
};

} // namespace grid
