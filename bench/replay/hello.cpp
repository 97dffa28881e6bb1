// The start-up baseline: a program linked like zentob (statically) whose only work is one
// write request.
#include <unistd.h>

int main() {
    static constexpr char text[] = "hello\r\n";
    return write(STDOUT_FILENO, text, sizeof text - 1) == static_cast<ssize_t>(sizeof text - 1) ? 0 : 1;
}
