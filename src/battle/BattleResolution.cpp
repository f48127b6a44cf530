#include "BattleResolution.h"

#include "ExtendedPrecision.h"
#include "catalogue/UnitCatalogue.h"
#include "table/DataError.h"
#include "table/MemTable.h"
#include "table/TableCopy.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// The loss ratios are defined in the x87 double-extended format: every floating step rounds to a
// 64-bit significand. On x86 and x86-64 with GCC or Clang, long double is exactly that.
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 double-extended format (64-bit significand): the "
              "battle results depend on its rounding");

namespace battle {

namespace {

__extension__ typedef __int128 Int128;
using Extended = long double;

// The game's constants: 100 as a float, 0.2 as the double nearest 0.2 (slightly above it)
// widened, never the long double literal 0.2L, which rounds differently.
const Extended hundred = static_cast<Extended>(100.0f);
const double fifth = 0.2;
const double one = 1.0;

[[noreturn]] void tooLarge() {
    throw table::DataError(tooLargeMessage);
}

// The integer steps are carried in 64 bits (and the squares in 128) so that large armies get
// what the formulas mean; within the 32-bit range every result is the same.
std::int64_t checkedAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        tooLarge();
    return sum;
}

std::int64_t checkedMul(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        tooLarge();
    return product;
}

Int128 checkedMul128(Int128 a, Int128 b) {
    Int128 product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        tooLarge();
    return product;
}

// Exact up to 64 bits; the common case avoids the slow 128-bit conversion.
Extended toExtended(Int128 value) {
    if (value >= std::numeric_limits<std::int64_t>::min() &&
        value <= std::numeric_limits<std::int64_t>::max())
        return static_cast<Extended>(static_cast<std::int64_t>(value));
    return static_cast<Extended>(value);
}

// Rounds toward zero; refuses what a 64-bit integer cannot hold (and NaN).
std::int64_t truncate(Extended x) {
    if (!(x > -9223372036854775809.0L && x < 9223372036854775808.0L))
        tooLarge();
    return static_cast<std::int64_t>(x);
}

std::int32_t toField(std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        tooLarge();
    return static_cast<std::int32_t>(value);
}

// ((x * factor) * x / y) / y, one extended operation at a time, stored as a double.
double lossRatio(std::int64_t x, double factor, std::int64_t y) {
    Extended r = static_cast<Extended>(x) * static_cast<Extended>(factor);
    r = r * static_cast<Extended>(x);
    r = r / static_cast<Extended>(y);
    r = r / static_cast<Extended>(y);
    return static_cast<double>(r);
}

// Working values, indexed by RecId 1..N (entry 0 unused).
struct Working {
    explicit Working(int n)
        : n(n)
        , size(static_cast<std::size_t>(n) + 1)
        , bonus(size * size, 0)
        , att(size, 0)
        , def(size, 0)
        , ap(size, 0)
        , dp(size, 0) {}

    std::size_t index(std::int64_t recId) const {
        if (recId < 1 || recId > n)
            throw table::DataError("Тип юнита с номером " + std::to_string(recId) +
                                   " отсутствует в каталоге");
        return static_cast<std::size_t>(recId);
    }
    std::int64_t& b(std::size_t i, std::size_t j) { return bonus[i * size + j]; }

    int n;
    std::size_t size;
    std::vector<std::int64_t> bonus;
    std::vector<std::int64_t> att, def, ap, dp;
};

struct RowResult {
    std::int32_t lostA, lostD, restA, restD;
};

void readUnitTypes(table::MemTable& workCopy, Working& w) {
    table::Field& recId = workCopy.fieldByName("RecId");
    table::Field& att = workCopy.fieldByName("ATT");
    table::Field& def = workCopy.fieldByName("DEF");
    std::vector<table::Field*> bonusFields;
    int bonusCount = w.n < catalogue::unitTypeCount ? w.n : catalogue::unitTypeCount;
    for (int j = 1; j <= bonusCount; ++j)
        bonusFields.push_back(&workCopy.fieldByName(catalogue::bonusFieldName(j)));

    workCopy.first();
    for (int k = 0; k < w.n; ++k) {
        std::size_t i = w.index(recId.asInteger());
        for (std::size_t j = 1; j <= bonusFields.size(); ++j)
            w.b(i, j) = bonusFields[j - 1]->asInteger();
        w.att[i] = att.asInteger();
        w.def[i] = def.asInteger();
        workCopy.next();
    }
}

// Adds the bonus of the unit type i against each type j of the other side, in proportion to
// j's share of that side's base power.
std::int64_t bonusTerms(Working& w, std::size_t i, const std::vector<std::int64_t>& ownPower,
                        const std::vector<std::int64_t>& enemyPower, std::int64_t enemyBase,
                        std::int64_t total) {
    for (std::size_t j = 1; j < w.size; ++j) {
        Int128 p = checkedMul128(ownPower[i], enemyPower[j]);
        Extended q = toExtended(p) / static_cast<Extended>(enemyBase);
        Extended t = static_cast<Extended>(w.b(i, j)) * q;
        t = t / hundred;
        total = checkedAdd(total, truncate(t));
    }
    return total;
}

} // namespace

void resolveBattle(table::MemTable& catalogue, table::MemTable& workCopy, table::MemTable& sheet) {
    // The results must not depend on the precision the process or a loaded library left set.
    const ExtendedPrecision precision;
    if (catalogue.editing())
        catalogue.post();

    workCopy.close();
    workCopy.open();
    table::copyTable(catalogue, workCopy);

    Working w(workCopy.recordCount());
    readUnitTypes(workCopy, w);

    table::Field& rUnit = sheet.fieldByName("R_UNIT");
    table::Field& amountA = sheet.fieldByName("AMOUNT_A");
    table::Field& amountD = sheet.fieldByName("AMOUNT_D");

    // First pass: the powers of both sides. Moving to the first row stores an amount still
    // being typed.
    std::int64_t ta = 0;
    std::int64_t td = 0;
    struct Amounts {
        std::int64_t a, d;
    };
    std::vector<Amounts> amounts;
    for (sheet.first(); !sheet.eof(); sheet.next()) {
        std::size_t i = w.index(rUnit.asInteger());
        std::int64_t a = amountA.asInteger();
        std::int64_t d = amountD.asInteger();
        amounts.push_back({a, d});
        w.ap[i] = checkedMul(w.att[i], a);
        w.dp[i] = checkedMul(w.def[i], d);
        ta = checkedAdd(ta, w.ap[i]);
        td = checkedAdd(td, w.dp[i]);
    }

    const std::int64_t ba = ta;
    const std::int64_t bd = td;
    if (ba == 0 || bd == 0)
        return;

    for (sheet.first(); !sheet.eof(); sheet.next()) {
        std::size_t i = w.index(rUnit.asInteger());
        ta = bonusTerms(w, i, w.ap, w.dp, bd, ta);
        td = bonusTerms(w, i, w.dp, w.ap, ba, td);
    }

    if (ta == 0 || td == 0)
        return;

    const Int128 sa = checkedMul128(ta, ta);
    const Int128 sd = checkedMul128(td, td);
    double la = 0;
    double ld = 0;
    if (sa >= checkedMul128(5, sd)) {
        la = lossRatio(td, one, ta);
        ld = one;
    } else if (sd >= checkedMul128(5, sa)) {
        la = one;
        ld = lossRatio(ta, one, td);
    } else if (td <= ta) {
        la = fifth;
        ld = lossRatio(ta, fifth, td);
    } else {
        la = lossRatio(td, fifth, ta);
        ld = fifth;
    }

    // Every row's results are known to fit before the first one is written.
    std::vector<RowResult> results;
    results.reserve(amounts.size());
    for (const Amounts& row : amounts) {
        std::int64_t lostA = truncate(static_cast<Extended>(row.a) * static_cast<Extended>(la));
        std::int64_t lostD = truncate(static_cast<Extended>(row.d) * static_cast<Extended>(ld));
        results.push_back(
            {toField(lostA), toField(lostD), toField(row.a - lostA), toField(row.d - lostD)});
    }

    table::Field& lostAField = sheet.fieldByName("LOST_A");
    table::Field& lostDField = sheet.fieldByName("LOST_D");
    table::Field& restAField = sheet.fieldByName("REST_A");
    table::Field& restDField = sheet.fieldByName("REST_D");
    // Row by row through the sheet itself, with the grid told of every move and every value:
    // the user sees each row as it is written, as the program always showed it. Wrapping this
    // in suspended notifications would be tidier (one notice instead of a hundred) and would
    // change what the user sees; the sheet has nine rows.
    std::size_t k = 0;
    for (sheet.first(); !sheet.eof(); sheet.next(), ++k) {
        const RowResult& result = results.at(k);
        sheet.edit();
        lostAField.setAsInteger(result.lostA);
        lostDField.setAsInteger(result.lostD);
        restAField.setAsInteger(result.restA);
        restDField.setAsInteger(result.restD);
    }
}

} // namespace battle
