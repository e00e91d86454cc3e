#pragma once
// Placeholder until the catalogue lands.
#include <cstdint>
#include <string>
namespace tavrik {
class CObjectTexte {
public:
    std::string GleisSystem(std::int16_t id) const
    {
        static const char* n[] = {"Gleise Eisenbahn", "Gleise Straßenbahn", "Straßen / Wege", "Wasser / Luft"};
        return id >= 1 && id <= 4 ? n[id - 1] : "";
    }
    std::string Immos(std::int16_t id) const
    {
        static const char* n[] = {"Gleis-Objekte Eisenbahn", "Gleis-Objekte U-Bahn/Straßenbahn", "Gleis-Objekte Straßen",
                                  "Immobilien", "Landschaftselemente", "Gleis-Objekte Wasser/Luft"};
        return id >= 1 && id <= 6 ? n[id - 1] : "";
    }
};
inline CObjectTexte& ObjectTexte()
{
    static CObjectTexte t;
    return t;
}
}  // namespace tavrik
