/*
 * Prints the table of one search: a blank record and the header, then a row for each fraction the
 * walk hands over, written as soon as it is found, and a closing blank record.
 */
#include "approx/mediant_search.hpp"

#include <cstdint>

#include "approx/mediant_walk.hpp"
#include "console/output_record.hpp"
#include "console/table_row.hpp"

namespace zentob::approx {

namespace {

enum StatementLine : std::uint16_t {
    blankBeforeTableLine = 44,
    headerLine = 45,
    tableRowLine = 57,
    blankAfterTableLine = 80,
};

}  // namespace

void runSearch(double target) {
    console::writeTextRecord(blankBeforeTableLine, " ");
    console::writeTextRecord(headerLine, "   Numerator Denominator       Ratio                 Error");
    walkMediants(target, [](const TableRowValues& row) {
        console::writeTableRow(tableRowLine, row.numerator, row.denominator, row.ratio, row.signedError);
    });
    // Written even when the walk yields no row, as for a target that is not a number.
    console::writeTextRecord(blankAfterTableLine, " ");
}

}  // namespace zentob::approx
