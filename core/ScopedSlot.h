#pragma once
// A process-wide slot (a handler, a hook, a setting) filled for the lifetime
// of an object and given back the value it held before. Whoever installs
// something process-wide does it through one of these, so that nothing of a
// test stays behind for the tests after it; the program holds its own for
// its whole run. Scopes end in the reverse order of their start, so nested
// ones leave the slot as it was before the outermost.

#include <utility>

namespace tavrik {

template <typename T>
class ScopedSlot {
public:
    ScopedSlot(T& slot, T value) : slot_(slot), replaced_(std::exchange(slot, std::move(value))) {}
    ~ScopedSlot() { slot_ = std::move(replaced_); }
    ScopedSlot(const ScopedSlot&) = delete;
    ScopedSlot& operator=(const ScopedSlot&) = delete;

private:
    T& slot_;
    T replaced_;
};

}  // namespace tavrik
