#pragma once
// The write system call of the POSIX systems as a write request makes it: the
// count written, or the error number negated. The request is one call of the
// whole count, repeated only while a signal interrupts it before any byte.

#include <cerrno>
#include <cstddef>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace zentob::platform::posix {

using WriteCall = ssize_t (*)(int descriptor, const char* bytes, std::size_t count);

// Through the C library: every POSIX system.
inline ssize_t writeThroughLibrary(int descriptor, const char* bytes, std::size_t count) {
    const ssize_t written = ::write(descriptor, bytes, count);
    return written < 0 ? -errno : written;
}

#if defined(__linux__) && defined(__x86_64__)
// Linux on x86-64: the very system call the library's write makes, with the
// same arguments (number in rax, descriptor, address and count in rdi, rsi and
// rdx; the kernel returns the count or the negated error number in rax and
// overwrites rcx and r11), without the library's call, its test for other
// threads and its store of errno. Every table row pays that twice.
inline ssize_t writeThroughKernel(int descriptor, const char* bytes, std::size_t count) {
    ssize_t result;
    asm volatile("syscall"
                 : "=a"(result)
                 : "0"(static_cast<long>(SYS_write)), "D"(descriptor), "S"(bytes), "d"(count)
                 : "rcx", "r11", "memory");
    return result;
}

inline constexpr WriteCall systemWriteCall = writeThroughKernel;
#else
inline constexpr WriteCall systemWriteCall = writeThroughLibrary;
#endif

template <WriteCall Call>
[[gnu::noinline, gnu::cold]] bool writeRetrying(int descriptor, const char* bytes, std::size_t count,
                                                ssize_t written) {
    while (written == -EINTR) written = Call(descriptor, bytes, count);
    return written >= 0 && static_cast<std::size_t>(written) == count;
}

// The whole count written at the first call is the usual outcome, tested
// first; the retries are out of its way.
template <WriteCall Call>
inline bool writeWhole(int descriptor, const char* bytes, std::size_t count) {
    const ssize_t written = Call(descriptor, bytes, count);
    if (written >= 0 && static_cast<std::size_t>(written) == count) return true;
    return writeRetrying<Call>(descriptor, bytes, count, written);
}

}  // namespace zentob::platform::posix
