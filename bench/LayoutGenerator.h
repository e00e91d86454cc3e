#pragma once
// Synthetic layout files for measurements and round-trip tests.
//
// The generator writes a layout in the simulator's element vocabulary: four
// track systems with straight and curved tracks, switches with key ids and
// contact targets, buffer stops, connections between existing track ends,
// contacts aimed at existing targets, signal entries with waiting trains,
// collectors naming existing tracks, building collections with immovables
// (track-carrying ones with moving parts), landscape elements, goods, vehicle
// pools whose trains stand on existing tracks, cameras, a timetable whose
// entries name existing trains and signal key ids, settings, routes, weather,
// the landscape base data and a description, plus elements and attributes that
// the program does not know and must pass through.
//
// The output depends only on the options (own pseudo-random generator, numbers
// through std::to_chars), so a seed names a file on every machine.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tavrik::bench {

struct GeneratorOptions {
    std::size_t targetBytes = 1 << 20;  // the file comes out within a few per cent of this
    std::uint64_t seed = 1;
    bool utf8 = false;                  // ISO-8859-1 (as the simulator writes) or UTF-8
};

// The bytes of a layout file.
std::string GenerateLayout(const GeneratorOptions& options);

}  // namespace tavrik::bench
