#include "dialogue/dialogue.hpp"

int main(int argc, char** argv) { zentob::dialogue::runDialogue(argc, argv); }
