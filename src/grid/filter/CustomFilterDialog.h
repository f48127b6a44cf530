#pragma once

#include "ColumnFilter.h"

#include <QDialog>

#include <cstdint>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace grid {

// "(Custom...)" of a filter list: one or two conditions on a column's values, joined by AND or
// OR. A number column compares numbers and offers no pattern tests; a text column adds "is like"
// and "is not like". Each value box offers the column's values and takes any other.
//
// A number column's value is read by exactly the rules its cells follow. A condition that cannot
// be used (a value missing, or one the column's cells would refuse) shows so in the dialog
// itself, as the user types: its value box is marked, a one-line reason stands beside it (and is
// the box's accessible description), and OK is unavailable until it is put right. The dialog
// raises no error box.
class CustomFilterDialog : public QDialog {
    Q_OBJECT
public:
    // The numbers a number column's cells take.
    struct NumberRange {
        std::int64_t min;
        std::int64_t max;
    };

    // `numbers` is empty for a text column.
    CustomFilterDialog(const QString& caption, std::optional<NumberRange> numbers,
                       const std::vector<QVariant>& values, const ColumnFilter* current,
                       QWidget* parent);

    // What OK accepted.
    const std::optional<ColumnFilter>& filter() const { return filter_; }

    QComboBox* operatorBox(int condition) const;
    QComboBox* valueBox(int condition) const;
    QRadioButton* andButton() const { return and_; }
    QRadioButton* orButton() const { return or_; }
    QPushButton* okButton() const { return ok_; }
    // Why a condition cannot be used, as shown beside its value; empty when it can.
    QString reason(int condition) const;

    void accept() override;

private:
    // A condition as entered: left out (neither condition nor reason), usable, or not (a
    // reason).
    struct Reading {
        std::optional<FilterCondition> condition;
        QString reason;
    };

    void fillOperators(QComboBox* box, bool optional) const;
    void setCondition(int condition, const FilterCondition& c);
    Reading read(int condition) const;
    // Shows which conditions cannot be used, and whether OK can be pressed.
    void check();

    std::optional<NumberRange> numbers_;
    QComboBox* operators_[2]{};
    QComboBox* values_[2]{};
    QLabel* reasons_[2]{};
    QRadioButton* and_ = nullptr;
    QRadioButton* or_ = nullptr;
    QPushButton* ok_ = nullptr;
    std::optional<ColumnFilter> filter_;
};

} // namespace grid
