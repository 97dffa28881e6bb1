#pragma once
// The zentob command line of a test: which executable (the build's own, or the
// one the environment names, possibly behind a launcher), its arguments and its
// environment.

#include <optional>
#include <string>
#include <vector>

namespace zentob::testing {

std::string zentobExecutable();

// zentob's argument vector and environment as execve wants them: the message-file
// variable (when given), the extra variables, and the sanitizer settings and PATH
// of the test process. The pointers stay valid as long as the object lives.
class ChildCommand {
public:
    ChildCommand(const std::vector<std::string>& arguments, const std::optional<std::string>& messageFile,
                 const std::vector<std::string>& extraEnvironment = {});
    ChildCommand(const ChildCommand&) = delete;
    ChildCommand& operator=(const ChildCommand&) = delete;
    const char* path() const { return executable_.c_str(); }
    char* const* argv() { return argv_.data(); }
    char* const* envp() { return envp_.data(); }

private:
    std::string executable_;
    std::vector<std::string> arguments_;
    std::vector<std::string> environment_;
    std::vector<char*> argv_;
    std::vector<char*> envp_;
};

}  // namespace zentob::testing
