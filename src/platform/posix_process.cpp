#include "platform/process.hpp"

#include <unistd.h>

#if defined(__linux__)
#include <sys/auxv.h>
#endif

extern char** environ;

// The services that POSIX and WASI provide alike; the console break and the
// broken pipe are the systems' own (posix_signals.cpp, wasi_break.cpp).
namespace zentob::platform {

void exitProcess(int exitCode) { _exit(exitCode); }

std::string commandTail(int argc, const char* const* argv) {
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) tail += ' ';
        tail += argv[i];
    }
    return tail;
}

const char* const* environmentBlock() { return environ; }

// Linux passes the name given to execve in the auxiliary vector: no /proc needed.
// WASI has no such notion.
const char* executablePath() {
#if defined(__linux__)
    return reinterpret_cast<const char*>(getauxval(AT_EXECFN));
#else
    return nullptr;
#endif
}

}  // namespace zentob::platform
