#include "dialogue/dialogue.hpp"

#include <cstdint>

#include "approx/target_values.hpp"
#include "console/integer_field.hpp"
#include "console/output_record.hpp"
#include "console/record_buffer.hpp"
#include "dialogue/statement_lines.hpp"
#include "dialogue/table_search.hpp"
#include "support/failure_reports.hpp"
#include "support/start_up.hpp"

namespace zentob::dialogue {

namespace {

constexpr support::NameField squareRootNameField = "F@SQ4   ";
// Where the dialogue calls the square root, as the report's "Called at" line shows it.
constexpr std::uint32_t squareRootCallPosition = 0x0010E;

constexpr std::size_t choiceFieldWidth = 1;
constexpr std::size_t operandFieldWidth = 2;

// The largest integer of `digits` digits.
constexpr std::int32_t largestOfDigits(std::size_t digits) {
    std::int32_t power = 1;
    for (std::size_t i = 0; i < digits; ++i) power *= 10;
    return power - 1;
}
// The operands the targets tabulate and the tests sweep are those the field
// holds: a sign and one digit fewer, up to all its columns in digits.
static_assert(approx::fieldOperands.first == -largestOfDigits(operandFieldWidth - 1) &&
              approx::fieldOperands.last == largestOfDigits(operandFieldWidth));

// The dialogue's variables live for the whole run and keep their last values.
struct DialogueState {
    std::int32_t menuChoice = 0;
    std::int32_t operand = 0;
    double target = 0.0;
};

// The menu's statements follow its title, one per kind of target, in the
// order of their choices.
constexpr std::uint16_t menuLineOf(const approx::TargetRow& row) {
    return static_cast<std::uint16_t>(menuTitleLine + row.menuChoice);
}
static_assert(menuLineOf(approx::targetRows.front()) == menuPiLine);
static_assert(menuLineOf(approx::targetRows.back()) < choicePromptLine, "the menu's statements run into the prompt's");

void writeMenu() {
    console::writeTextRecord(menuTitleLine, " Rational fraction approximations: Choices:");
    for (const approx::TargetRow& row : approx::targetRows) console::writeTextRecord(menuLineOf(row), row.menuLine);
}

}  // namespace

void runDialogue(int argc, const char* const* argv) {
    console::prepareRecordBuffer(support::startUp(argc, argv).recordLength);
    DialogueState state;
    for (;;) {
        writeMenu();
        do {
            console::writeTextRecord(choicePromptLine, " Choose by number (0 for exit): ");
            console::readIntegerField(choiceReadLine, choiceFieldWidth, state.menuChoice);
            if (state.menuChoice == 0) {
                console::releaseRecordBuffer();
                support::normalEnd();
            }
            // Every other choice, known or not, is asked for its integer.
            console::writePrompt(operandPromptLine, "What integer? ");
            console::readIntegerField(operandReadLine, operandFieldWidth, state.operand);
        } while (approx::targetOfChoice(state.menuChoice) == nullptr);
        const approx::TargetKind kind = approx::targetOfChoice(state.menuChoice)->kind;
        // Only the square root's routine has a domain to leave; the report names it.
        if (approx::isOutsideDomain(kind, state.operand)) {
            support::reportRoutineError(support::errorNegativeSquareRoot, squareRootNameField,
                                        {support::dialogueNameField, squareRootCallPosition});
        }
        state.target = approx::computeTarget(kind, state.operand);
        runSearch(state.target);
    }
}

}  // namespace zentob::dialogue
