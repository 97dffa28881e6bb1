#include "dialogue/table_search.hpp"

#include <cstdint>

#include "approx/mediant_walk.hpp"
#include "console/output_record.hpp"
#include "console/table_row.hpp"

namespace zentob::dialogue {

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
    approx::walkMediants(target, [](const approx::TableRowValues& row) {
        console::writeTableRow(tableRowLine, row.numerator, row.denominator, row.ratio, row.signedError);
    });
    console::writeTextRecord(blankAfterTableLine, " ");
}

}  // namespace zentob::dialogue
