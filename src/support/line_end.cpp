#include "support/line_end.hpp"

#include <atomic>

#include "platform/console_handles.hpp"

namespace zentob::support {

namespace {

// An atomic exchange decides who pays: a break that lands while the normal end
// writes its CR LF finds the flag already cleared.
std::atomic<bool> pendingLineEnd{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

void armPendingLineEnd() { pendingLineEnd.store(true); }

bool endPendingLine() {
    if (!pendingLineEnd.exchange(false)) return true;
    return platform::writeRequest(platform::OutputHandle::standardOutput, "\r\n", 2);
}

}  // namespace zentob::support
