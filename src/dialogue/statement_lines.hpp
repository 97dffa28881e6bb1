#pragma once
// The numbers by which failure reports name the dialogue's console statements:
// the menu and the two reads, and the table the search writes.

#include <cstdint>

namespace zentob::dialogue {

enum StatementLine : std::uint16_t {
    menuTitleLine = 10,
    menuPiLine = 11,
    menuELine = 12,
    menuSquareRootLine = 13,
    choicePromptLine = 14,
    choiceReadLine = 15,
    operandPromptLine = 17,
    operandReadLine = 18,
    blankBeforeTableLine = 44,
    headerLine = 45,
    tableRowLine = 57,
    blankAfterTableLine = 80,
};

}  // namespace zentob::dialogue
