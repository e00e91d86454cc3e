#pragma once
// Placeholder until the height filter lands.
namespace tavrik {
class CHoehenFilter {
public:
    bool inRange(float) const { return true; }
};
}  // namespace tavrik
