#pragma once
// The console break as the reads of standard input see it.

#include "platform/console_handles.hpp"

namespace zentob::platform::win32 {

// Called with every end or failure of standard input before it is handed on.
// When Ctrl-C is pressed at a console while we read a pipe, the writer dies
// with the break and the pipe ends at once, while our break handler is only
// being started on a thread of its own: without this wait the end of input
// would be reported instead of the break. Waits at most
// pendingBreakWaitMilliseconds, and only where a console event can come; a
// break that arrives meanwhile ends the process from its handler.
void awaitPendingBreak(const ReadResult& result);

}  // namespace zentob::platform::win32
