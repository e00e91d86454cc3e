// tavrik-genlayout SIZE_MB OUT [--seed N] [--utf8]
// Writes a synthetic layout of about SIZE_MB megabytes (ISO-8859-1 unless
// --utf8); the same arguments always give the same bytes.
#include "bench/LayoutGenerator.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {
// The whole text must be a number: "12x" fails because from_chars stops before the end.
template <typename T>
bool Parse(const std::string& text, T& value)
{
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

int Usage()
{
    std::cerr << "Aufruf: tavrik-genlayout GROESSE_MB AUSGABE [--seed N] [--utf8]\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) return Usage();
    tavrik::bench::GeneratorOptions options;
    double mb = 0;
    // Any size above zero is accepted: 0.5 becomes a target of 524288 bytes.
    if (!Parse(args[0], mb) || mb <= 0) return Usage();
    options.targetBytes = static_cast<std::size_t>(mb * 1024 * 1024);
    // Options begin after SIZE_MB and OUT; anything unknown, or --seed without a value, ends in
    // the usage text.
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--seed" && i + 1 < args.size()) {
            if (!Parse(args[++i], options.seed)) return Usage();
        } else if (args[i] == "--utf8") {
            options.utf8 = true;
        } else {
            return Usage();
        }
    }
    std::string bytes = tavrik::bench::GenerateLayout(options);
    std::ofstream out(args[1], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened shows up here too, since writing to an unopened stream
    // fails.
    if (!out.flush()) {
        std::cerr << "Die Datei " << args[1] << " kann nicht geschrieben werden.\n";
        return 1;
    }
    // The actual size is reported; it only comes close to the one asked for, because the generator
    // scales from a sample.
    std::printf("%s: %.1f MB\n", args[1].c_str(), static_cast<double>(bytes.size()) / (1024.0 * 1024.0));
    return 0;
}
