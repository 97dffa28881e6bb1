/*
 * Streams the table for one target: the walk passes rows to a callback that writes them straight
 * to the console, so none are stored here.
 */
#include "dialogue/table_search.hpp"

#include "approx/mediant_walk.hpp"
#include "console/output_record.hpp"
#include "console/table_row.hpp"
#include "dialogue/statement_lines.hpp"

namespace zentob::dialogue {

void runSearch(double target) {
    console::writeTextRecord(blankBeforeTableLine, " ");
    console::writeTextRecord(headerLine, "   Numerator Denominator       Ratio                 Error");
    approx::walkMediantsFast(target, [](const approx::TableRowValues& row) {
        console::writeTableRow(tableRowLine, row.numerator, row.denominator, row.ratio, row.signedError);
    });
    // Written only once the walk returns; an exception from it would skip this line.
    console::writeTextRecord(blankAfterTableLine, " ");
}

}  // namespace zentob::dialogue
