#pragma once
// The program's main loop: the menu, the two prompts, and the search for each choice.

namespace zentob::dialogue {

// Runs until choice 0, the console break or a failure ends the process.
[[noreturn]] void runDialogue(int argc, const char* const* argv);

}  // namespace zentob::dialogue
