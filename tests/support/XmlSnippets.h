#pragma once
// Small pieces of layout XML for test fixtures.

#include <string>

namespace tavrik::test {

// One "Vektor" element as the program writes it.
inline std::string Vektor(const std::string& name, const std::string& x, const std::string& y, const std::string& z)
{
    return "<Vektor x=\"" + x + "\" y=\"" + y + "\" z=\"" + z + "\">" + name + "</Vektor>";
}

}  // namespace tavrik::test
