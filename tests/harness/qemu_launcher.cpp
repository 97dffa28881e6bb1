// ZENTOB_LAUNCHER of a Linux platform run under qemu user-mode emulation: runs
// the executable it is given first (a cross-built zentob) under the qemu
// named by the variable ZENTOB_QEMU, so that the host's end-to-end tests check
// the cross build byte for byte (cmake/platform-check.cmake sets both).
//
// qemu's user-mode loader (Debian bookworm, 7.2) hands the guest its
// environment in reverse order. The message-file variable is looked up
// variable by variable and the first match wins, so the order matters: the
// launcher reverses the environment once more, and the guest sees the order
// the test set up. ZENTOB_QEMU itself does not reach the guest.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

extern char** environ;

int main(int argc, char** argv) {
    const char* qemu = std::getenv("ZENTOB_QEMU");
    if (qemu == nullptr || *qemu == '\0' || argc < 2) {
        std::fprintf(stderr, "qemu launcher: usage: ZENTOB_QEMU=/usr/bin/qemu-ARCH %s EXECUTABLE [ARGUMENT...]\n",
                     argv[0]);
        return 127;
    }
    std::vector<char*> arguments{const_cast<char*>(qemu)};
    for (int index = 1; index < argc; ++index) arguments.push_back(argv[index]);
    arguments.push_back(nullptr);

    std::vector<char*> reversed;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!std::string_view(*entry).starts_with("ZENTOB_QEMU=")) reversed.insert(reversed.begin(), *entry);
    }
    reversed.push_back(nullptr);

    ::execve(qemu, arguments.data(), reversed.data());
    std::fprintf(stderr, "qemu launcher: cannot run %s: %s\n", qemu, std::strerror(errno));
    return 127;
}
