#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

struct ShownResults;

// What a browser tab keeps of a run across a reload: the mode and each recorded trial's final x
// and y, from which the program makes the table, the average and the counters again.
struct KeptResults {
    bool linear = false;
    std::vector<std::pair<int, int>> trials; // (x, y) of trials 1, 2, ...
};

// "randomwalk 1 planar 2,-4 0,6": empty when no trial is recorded.
std::string keptText(const ShownResults& shown, bool linear);
// Nothing for a text that no build of the program wrote (another version, a hand edit): the page
// then starts as it always does.
std::optional<KeptResults> parseKept(std::string_view text);

} // namespace app
