#include "support/line_end.hpp"

#include <atomic>

#include "platform/console_handles.hpp"

namespace zentob::support {

namespace {

// An atomic exchange decides who pays: a break that lands while the normal end
// writes its CR LF finds the flag already cleared. A word, not a bool: some
// compilers (GCC 12 for riscv64) exchange a single byte only under a lock,
// which a signal handler may not take.
std::atomic<int> pendingLineEnd{0};
#if defined(__linux__) && defined(__ARM_ARCH) && __ARM_ARCH < 6
// ARMv5 (Debian's armel) has no atomic instructions. The compiler calls Linux's
// kernel helpers instead: restartable sequences that take no lock, as safe in a
// signal handler as an instruction, but not known to be so at compile time.
#else
static_assert(std::atomic<int>::is_always_lock_free);
#endif

}  // namespace

void armPendingLineEnd() { pendingLineEnd.store(1); }

bool endPendingLine() {
    if (pendingLineEnd.exchange(0) == 0) return true;
    return platform::writeRequest(platform::OutputHandle::standardOutput, "\r\n", 2);
}

}  // namespace zentob::support
