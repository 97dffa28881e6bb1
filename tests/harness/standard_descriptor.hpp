#pragma once
// A test's own file or pipe in place of standard input, output or error, for
// the life of the object, so that the program's console code reads or writes
// it through the very descriptor it always uses.

#include <unistd.h>

#include <stdexcept>

namespace zentob::testing {

class StandardDescriptorReplaced {
public:
    StandardDescriptorReplaced(int standardDescriptor, int replacement)
        : standard_(standardDescriptor), saved_(::dup(standardDescriptor)) {
        if (saved_ < 0 || ::dup2(replacement, standard_) < 0) throw std::runtime_error("dup2 failed");
    }
    ~StandardDescriptorReplaced() {
        ::dup2(saved_, standard_);
        ::close(saved_);
    }
    StandardDescriptorReplaced(const StandardDescriptorReplaced&) = delete;
    StandardDescriptorReplaced& operator=(const StandardDescriptorReplaced&) = delete;

private:
    int standard_;
    int saved_;
};

}  // namespace zentob::testing
