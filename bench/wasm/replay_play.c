/* The replay's play for WASI: the write requests of a write log (the format of
 * bench/replay/write_log.hpp), read whole from standard input, issued again
 * from one buffer with nothing in between, through the C library's write as
 * the program's requests are. Timed by sweep_time.mjs under the same WASI
 * host as the module, it is the floor of the module's sweep there; its time
 * includes reading the log, which the program does not pay. */
#include <errno.h>
#include <stdint.h>
#include <stdlib.h>
#include <unistd.h>

static uint32_t numberAt(const unsigned char* at) {
    return (uint32_t)at[0] | (uint32_t)at[1] << 8 | (uint32_t)at[2] << 16 | (uint32_t)at[3] << 24;
}

int main(void) {
    size_t size = 0;
    size_t capacity = (size_t)1 << 20;
    unsigned char* log = malloc(capacity);
    for (;;) {
        if (log == NULL) return 2;
        if (size == capacity) log = realloc(log, capacity *= 2);
        if (log == NULL) return 2;
        const ssize_t part = read(0, log + size, capacity - size);
        if (part < 0 && errno == EINTR) continue;
        if (part < 0) return 2;
        if (part == 0) break;
        size += (size_t)part;
    }
    for (size_t at = 0; at + 8 <= size;) {
        const int handle = (int)numberAt(log + at);
        const size_t count = numberAt(log + at + 4);
        at += 8;
        if (size - at < count) return 2;
        ssize_t written;
        do {
            written = write(handle, log + at, count);
        } while (written < 0 && errno == EINTR);
        at += count;
    }
    free(log);
    return 0;
}
