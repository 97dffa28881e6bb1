// The whole-row write of a table row against the free-form statement item by
// item, byte for byte as they reach standard output: every row of every
// search of the menu, and random rows of every kind of field.
#include "console/table_row.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "approx/every_target_operand.hpp"
#include "approx/mediant_walk.hpp"
#include "approx/target_values.hpp"
#include "console/record_buffer.hpp"
#include "dialogue/statement_lines.hpp"
#include "harness/standard_descriptor.hpp"
#include "support/message_file_path.hpp"
#include "support/start_up.hpp"

namespace zentob::console {
namespace {

using approx::TableRowValues;

// CR LF and columns 2 to 76.
constexpr std::size_t rowBytes = 2 + 75;

using RowWriter = void (*)(std::uint16_t, std::int32_t, std::int32_t, double, double);

// What `write` hands to standard output for each row, in one file.
std::string writtenRows(RowWriter write, const std::vector<TableRowValues>& rows) {
    std::FILE* const file = std::tmpfile();
    if (file == nullptr) throw std::runtime_error("tmpfile failed");
    {
        const testing::StandardDescriptorReplaced redirected(STDOUT_FILENO, ::fileno(file));
        for (const TableRowValues& row : rows) {
            write(dialogue::tableRowLine, row.numerator, row.denominator, row.ratio, row.signedError);
        }
    }
    std::string bytes;
    char buffer[1 << 16];
    ssize_t count = 0;
    ::lseek(::fileno(file), 0, SEEK_SET);
    while ((count = ::read(::fileno(file), buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    std::fclose(file);
    return bytes;
}

// The default record length: every row fits one record, so writeTableRow
// takes its whole-row write.
void startWithTheDefaultRecordLength() {
    static const char* const environment[] = {"\\vexlon.err=/nonexistent/zentob-tests/vexlon.err", nullptr};
    support::settleMessageFilePath(environment);
    const char* const argv[] = {"zentob", nullptr};
    releaseRecordBuffer();
    prepareRecordBuffer(support::startUp(1, argv).recordLength);
}

void expectSameBytesByBothPaths(const std::vector<TableRowValues>& rows) {
    startWithTheDefaultRecordLength();
    const std::string shipped = writtenRows(writeTableRow, rows);
    const std::string general = writtenRows(writeTableRowGeneral, rows);
    releaseRecordBuffer();
    ASSERT_EQ(general.size(), rows.size() * rowBytes);
    ASSERT_EQ(shipped.size(), general.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string expected = general.substr(i * rowBytes, rowBytes);
        ASSERT_EQ(shipped.substr(i * rowBytes, rowBytes), expected)
            << "row " << i << ": " << rows[i].numerator << "/" << rows[i].denominator << std::hexfloat << ", ratio "
            << rows[i].ratio << ", error " << rows[i].signedError;
    }
}

TEST(TableRowPaths, EveryRowOfEverySearchIsWrittenAsTheGeneralStatementWritesIt) {
    std::vector<TableRowValues> rows;
    for (const testing::TargetOperand& each : testing::everyTargetOperand()) {
        approx::walkMediantsFast(approx::computeTarget(each.kind(), each.operand),
                                 [&rows](const TableRowValues& row) { rows.push_back(row); });
    }
    ASSERT_EQ(rows.size(), 51'276U);  // the rows of the sweep's output
    expectSameBytesByBothPaths(rows);
}

// Doubles of every kind a field shows: any bit pattern (exponent notation of
// both three-digit and two-digit powers, subnormals, the non-finite fills),
// the plain range and its bounds, zeros, all of both signs.
double randomFieldValue(std::mt19937_64& random) {
    const double sign = (random() & 1) != 0 ? -1.0 : 1.0;
    switch (random() % 6) {
        case 0:
            return std::bit_cast<double>(random());
        case 1:  // the sizes of ratios and errors, in either notation
            return sign * std::ldexp(1.0 + static_cast<double>(random() >> 12) * 0x1p-52,
                                     static_cast<int>(random() % 90) - 70);
        case 2: {  // about the ends of the plain range and of one
            const double edges[] = {0.1, 1.0, 1000000.0, 10.0, 100000.0};
            double value = edges[random() % 5];
            for (std::uint64_t steps = random() % 4; steps > 0; --steps) value = std::nextafter(value, 0.0);
            if ((random() & 1) != 0) value = std::nextafter(value, HUGE_VAL);
            return sign * value;
        }
        case 3:
            return sign * 0.0;
        case 4:  // subnormals
            return sign * std::bit_cast<double>(random() & 0x000F'FFFF'FFFF'FFFFULL);
        default:  // plain notation, every count of whole digits
            return sign * std::ldexp(1.0 + static_cast<double>(random() >> 12) * 0x1p-52,
                                     static_cast<int>(random() % 24) - 4);
    }
}

std::int32_t randomFieldInteger(std::mt19937_64& random) {
    // Every count of digits, both signs, and the most negative value.
    if (random() % 64 == 0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(random())) >> (random() % 32);
}

TEST(TableRowPaths, RandomRowsAreWrittenAsTheGeneralStatementWritesThem) {
    std::mt19937_64 random(0x7AB1'E500);
    std::vector<TableRowValues> rows;
    for (int i = 0; i < 100'000; ++i) {
        rows.push_back({randomFieldInteger(random), randomFieldInteger(random), randomFieldValue(random),
                        randomFieldValue(random)});
    }
    const double infinity = std::numeric_limits<double>::infinity();
    rows.push_back({std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), infinity,
                    -infinity});
    rows.push_back({0, -1, std::numeric_limits<double>::quiet_NaN(), -0.0});
    rows.push_back({-999'999'999, 1'000'000'000, -std::numeric_limits<double>::max(),
                    -std::numeric_limits<double>::denorm_min()});
    expectSameBytesByBothPaths(rows);
}

}  // namespace
}  // namespace zentob::console
