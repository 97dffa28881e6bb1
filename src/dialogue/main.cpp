#include "dialogue/dialogue.hpp"
#include "support/message_file_path.hpp"

// The installed form's own message file (ZENTOB_FALLBACK_MESSAGE_FILE in CMake), empty for none.
#ifndef ZENTOB_FALLBACK_MESSAGE_FILE
#define ZENTOB_FALLBACK_MESSAGE_FILE ""
#endif

int main(int argc, char** argv) {
    zentob::support::setFallbackMessageFile(ZENTOB_FALLBACK_MESSAGE_FILE);
    zentob::dialogue::runDialogue(argc, argv);
}
