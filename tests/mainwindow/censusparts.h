#pragma once
// The censuses under another station's lock spend most of their time waiting (a read under the
// lock, a command held by a wait), so each walks the program's windows in parts, each a test of
// its own that ctest runs beside the others. A census enumerates what it walks in an order of its
// own (the menu table's items sorted, its table of windows) and gives the n-th to part
// n % kParts: the parts stay even as windows are added, and raising kParts alone makes them
// smaller.
#include <ostream>
#include <string>
#include <vector>

namespace CensusParts {

constexpr int kParts = 24;
// A census whose windows differ much in size enumerates each window kShares times, one share of
// the window's work each (the k-th step of its own to share k % kShares, what every share needs
// done in each): the largest window is spread over kShares parts.
constexpr int kShares = 8;

struct Part {
    int index = 0;
    std::string name; // "part1", "part2", ...
    // Whether the n-th of the census's windows is this part's.
    bool Takes(int n) const { return n % kParts == index; }
};
inline void PrintTo(const Part& part, std::ostream* os) { *os << part.name; }

inline std::vector<Part> All()
{
    std::vector<Part> parts;
    for (int k = 0; k < kParts; ++k)
        parts.push_back({k, "part" + std::to_string(k + 1)});
    return parts;
}

} // namespace CensusParts
