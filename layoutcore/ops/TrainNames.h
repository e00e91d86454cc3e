#pragma once
// Names of trains by train id, as the layout window's vehicle pools hold
// them: the first train with the id, searching the pools in the window's
// order and each pool's trains in child order (the rule of
// CLayoutDocument::ZugverbandName, for one train).

#include "model/FormAnlage.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace tavrik {

// Every train id with the name that ZugverbandName gives for it, in one walk
// (for listings that name many trains; an id no pool holds is absent).
std::unordered_map<std::int32_t, std::string> ZugverbandNames(IFormAnlage& form);

}  // namespace tavrik
