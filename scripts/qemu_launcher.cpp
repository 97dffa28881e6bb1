// Stands in for the zentob executable of a host build and runs a cross-built
// zentob under qemu user-mode emulation instead, so that the host's end-to-end
// tests check the cross build byte for byte.
//
// Built by scripts/cross-test.sh, for each architecture, with
//   -DZENTOB_QEMU="/usr/bin/qemu-<arch>" -DZENTOB_GUEST="<cross build>/zentob"
//
// qemu's user-mode loader (Debian bookworm, 7.2) hands the guest its
// environment in reverse order. The message-file variable is looked up
// variable by variable and the first match wins, so the order matters: the
// launcher reverses the environment once more, and the guest sees the order
// the test set up.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#ifndef ZENTOB_QEMU
#error "ZENTOB_QEMU must name the qemu user-mode emulator"
#endif
#ifndef ZENTOB_GUEST
#error "ZENTOB_GUEST must name the cross-built zentob"
#endif

extern char** environ;

int main(int argc, char** argv) {
    std::vector<char*> arguments;
    arguments.push_back(const_cast<char*>(ZENTOB_QEMU));
    arguments.push_back(const_cast<char*>(ZENTOB_GUEST));
    for (int index = 1; index < argc; ++index) arguments.push_back(argv[index]);
    arguments.push_back(nullptr);

    std::vector<char*> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) environment.push_back(*entry);
    std::vector<char*> reversed(environment.rbegin(), environment.rend());
    reversed.push_back(nullptr);

    ::execve(ZENTOB_QEMU, arguments.data(), reversed.data());
    std::fprintf(stderr, "qemu launcher: cannot run %s: %s\n", ZENTOB_QEMU, std::strerror(errno));
    return 127;
}
