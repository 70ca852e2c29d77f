#include "app/keptresults.h"

#include "app/resultexport.h"
#include "engine/walkstate.h"

#include <charconv>
#include <cstdlib>

namespace app {

namespace {

constexpr std::string_view kHeader = "randomwalk 1";

std::optional<int> integer(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The words of the text, as the program writes them: one space apart. (No streams: the page
// carries every byte of the program.)
std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> found;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        found.push_back(text.substr(0, space));
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    }
    return found;
}

} // namespace

std::string keptText(const ShownResults& shown, bool linear)
{
    if (shown.trials.empty())
        return {};
    std::string text(kHeader);
    text += linear ? " linear" : " planar";
    for (const ShownResults::Trial& trial : shown.trials)
        text += " " + trial.x + "," + trial.y;
    return text;
}

std::optional<KeptResults> parseKept(std::string_view text)
{
    const std::vector<std::string_view> all = words(text);
    if (all.size() < 3 || std::string(all[0]) + " " + std::string(all[1]) != kHeader)
        return std::nullopt;
    const std::string_view mode = all[2];
    if (mode != "planar" && mode != "linear")
        return std::nullopt;
    KeptResults kept;
    kept.linear = mode == "linear";
    for (std::size_t k = 3; k < all.size(); ++k) {
        const std::string_view pair = all[k];
        const std::size_t comma = pair.find(',');
        if (comma == std::string::npos)
            return std::nullopt;
        const std::optional<int> x = integer(pair.substr(0, comma));
        const std::optional<int> y = integer(pair.substr(comma + 1));
        // Where 30 staggers can end (in linear mode a walker may pass the walls, rarely), and on the
        // x axis in linear mode.
        if (!x || !y || std::abs(*x) > rw::kStaggersPerTrial || std::abs(*y) > rw::kStaggersPerTrial ||
            (kept.linear && *y != 0))
            return std::nullopt;
        kept.trials.emplace_back(*x, *y);
    }
    if (kept.trials.empty() || kept.trials.size() > std::size_t(rw::kTrialsPerRun))
        return std::nullopt;
    return kept;
}

} // namespace app
