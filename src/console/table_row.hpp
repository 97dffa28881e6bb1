#pragma once
// One row of the approximation table, written free-form: numerator and
// denominator in integer fields, the ratio and its signed error in real fields.

#include <cstdint>

namespace zentob::console {

// A row that does not fit the record length limit goes on in further records;
// only a limit too small for a single field fails the statement (errorRecordTooLong).
// A record that holds the whole row gets it written at once, with the bytes
// of writeTableRowGeneral.
void writeTableRow(std::uint16_t statementLine, std::int32_t numerator, std::int32_t denominator, double ratio,
                   double signedError);

// The free-form statement item by item, each field as formatInteger32 and
// formatReal64 give it: the reference for writeTableRow's whole-row write.
void writeTableRowGeneral(std::uint16_t statementLine, std::int32_t numerator, std::int32_t denominator,
                          double ratio, double signedError);

}  // namespace zentob::console
