#include "harness/child_command.hpp"

#include <cstdlib>
#include <sstream>

namespace zentob::testing {

// The build's own executable, unless ZENTOB_EXECUTABLE names another one (a
// cross-built zentob behind a launcher, say) for the same tests to run against.
std::string zentobExecutable() {
    const char* chosen = std::getenv("ZENTOB_EXECUTABLE");
    return chosen != nullptr && *chosen != '\0' ? chosen : ZENTOB_BUILD_EXECUTABLE;
}

// ZENTOB_LAUNCHER names a program that runs the executable, given as its first
// argument (an emulator, say); ZENTOB_LAUNCHER_ENVIRONMENT the variables, separated
// by blanks, that the launcher needs from the test's environment.
ChildCommand::ChildCommand(const std::vector<std::string>& arguments, const std::optional<std::string>& messageFile,
                           const std::vector<std::string>& extraEnvironment)
    : executable_(zentobExecutable()), arguments_(arguments) {
    const char* launcher = std::getenv("ZENTOB_LAUNCHER");
    if (launcher != nullptr && *launcher != '\0') {
        arguments_.insert(arguments_.begin(), executable_);
        executable_ = launcher;
    }
    if (messageFile) environment_.push_back("\\vexlon.err=" + *messageFile);
    environment_.insert(environment_.end(), extraEnvironment.begin(), extraEnvironment.end());
    // Sanitizer settings must reach the child, or its reports would be lost.
    std::vector<std::string> passed = {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "PATH"};
    if (const char* names = std::getenv("ZENTOB_LAUNCHER_ENVIRONMENT")) {
        std::istringstream list(names);
        for (std::string name; list >> name;) passed.push_back(name);
    }
    for (const std::string& name : passed) {
        if (const char* value = std::getenv(name.c_str())) environment_.push_back(name + "=" + value);
    }
    argv_.push_back(executable_.data());
    for (std::string& argument : arguments_) argv_.push_back(argument.data());
    argv_.push_back(nullptr);
    for (std::string& entry : environment_) envp_.push_back(entry.data());
    envp_.push_back(nullptr);
}

}  // namespace zentob::testing
