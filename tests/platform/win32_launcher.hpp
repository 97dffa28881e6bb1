#pragma once
// Starts zentob.exe as Windows starts it from a console or a script: through
// CreateProcessW with a raw command line, standard input on a real anonymous
// pipe, standard output and standard error on two more, and when asked for a
// console of its own to which console control events are sent.

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>

namespace zentob::testing {

struct LaunchSpec {
    // Exactly what the child's GetCommandLineW returns; the executable itself
    // is named apart from it.
    std::wstring commandLine;
    std::string input;
    // The whole environment block, its closing empty string included; without
    // one the child inherits ours.
    std::optional<std::wstring> environment;
    enum class Ending {
        closeInput,               // the writer closes the pipe once the input is written
        closeInputAtConsole,      // the same, with a console of the child's own
        breakAndCloseInput,       // Ctrl-C and the end of the pipe at once, as a dying writer gives them
        twoBreaks,                // two Ctrl-C events in a row, the pipe left open
    };
    Ending ending = Ending::closeInput;
    // For the breaks: the output that must have arrived before the events are sent.
    std::string outputBeforeBreak;
};

struct LaunchResult {
    std::string out;
    std::string err;
    DWORD exitCode = 0;
    // From the end of the input (the pipe closed) to the end of the process.
    std::chrono::milliseconds afterInputEnd{0};
};

// The zentob.exe beside the tests, as a Windows path.
std::wstring zentobExecutable();

LaunchResult launchZentob(const LaunchSpec& spec);

}  // namespace zentob::testing
