#pragma once

#include "table/FieldValue.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace grid {
class TableView;
}

namespace table {
class MemTable;
}

namespace randomuse {

class ActionLog;
struct Program;

// A broken rule, with what broke it. Thrown and caught in the test's own frames only.
struct Broken {
    QString what;
};

void require(bool ok, const QString& what);

// A grid's model columns from a shown column rightwards, in the order they are shown, and the
// captions of all its columns as shown.
std::vector<int> shownColumns(const grid::TableView& view, int fromVisual);
QStringList shownCaptions(const grid::TableView& view);

// What a paste must leave, worked out before it from the block and the tables by the rules a
// person reads in the README, not by the grid's code: every value of the pasted table after it,
// the row left current, and the box of a refused value.
struct PasteExpectation {
    table::MemTable* table = nullptr;
    std::vector<std::vector<table::FieldValue>> values;
    int currentRow = -1;
    QString box;          // as the recorder has it, empty for none
    bool changes = false; // whether there was anything to set at all
};

// What Enter in an open cell must leave, worked out before it from what the cell shows (its
// composition included): the field holding that text as the field's rules read it (a name
// exactly as shown), or the refusal's box with the cell still open and showing the text.
struct ConfirmExpectation {
    table::MemTable* table = nullptr;
    int row = -1;
    int fieldIndex = -1;
    bool name = false;
    QString shown;
    table::FieldValue before;
    std::optional<table::FieldValue> value; // nothing when refused
    QString box;                            // as the recorder has it
};

// The four results of every sheet row, by RecId 1..9.
using Results = std::array<std::array<table::FieldValue, 4>, 9>;
Results resultsOf(const table::MemTable& sheet);

// What must hold of the program however it is used: after every action, the error boxes, both
// tables and both grids; after every press of a button, what the press did.
class Invariants {
public:
    Invariants(const Program& program, const QStringList& boxes, const ActionLog& log);

    // The boxes from `first` on: each carries the program's caption and one of its own messages.
    void checkBoxes(qsizetype first) const;
    // Nine catalogue rows numbered 1..9 with values the fields allow; nine sheet rows numbered
    // and linked to their unit types 9..1.
    void checkTables() const;
    // Each grid keeps a current cell while it shows rows, on the table's current row when that
    // row is shown; an open name holds what a name may.
    void checkViews() const;
    // The input method was never asked for anything while it delivered an event: a focus change
    // inside its event makes it commit again, without end.
    void checkInputMethod() const;

    // "Результат" wrote what the core's own resolution of the same battle gives, or was refused
    // with one box and wrote nothing (too large only where the core refuses too).
    void checkCalculation(const Results& before, const QStringList& shown);
    // "Сброс" rebuilt the sheet from the catalogue, every amount and result 0.
    void checkReset(const QStringList& shown) const;

    // What a copy put on the clipboard reads back as the cells copied.
    void checkCopied(const QString& clipboard, const QList<QStringList>& cells) const;
    // A paste of `block` on the view's current cell, as it will have to end.
    PasteExpectation expectPaste(const grid::TableView& view, const QString& block) const;
    // The paste ended as expected, with these boxes shown.
    void checkPaste(const PasteExpectation& expected, const QStringList& shown) const;

    // Enter in the view's open cell, with `composing` what the input method composes in it.
    ConfirmExpectation expectConfirm(const grid::TableView& view, const QString& composing) const;
    void checkConfirm(const grid::TableView& view, const ConfirmExpectation& expected,
                      const QStringList& shown) const;

    int calculations() const { return calculations_; }
    int calculationsThatWrote() const { return written_; }
    int calculationsRefused() const { return calculationBoxes_; }

private:
    const Program& program_;
    const QStringList& boxes_;
    const ActionLog& log_;
    int calculations_ = 0;
    int written_ = 0;
    int calculationBoxes_ = 0;
};

// The box of a battle whose numbers are too large, as shown.
extern const QString tooLargeBox;

} // namespace randomuse
