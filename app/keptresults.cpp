#include "app/keptresults.h"

#include "app/resultexport.h"
#include "engine/walkstate.h"

#include <charconv>
#include <cstdlib>
#include <sstream>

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
    std::istringstream words{std::string(text)};
    std::string program;
    std::string version;
    std::string mode;
    if (!(words >> program >> version >> mode) || program + " " + version != kHeader)
        return std::nullopt;
    if (mode != "planar" && mode != "linear")
        return std::nullopt;
    KeptResults kept;
    kept.linear = mode == "linear";
    for (std::string pair; words >> pair;) {
        const std::size_t comma = pair.find(',');
        if (comma == std::string::npos)
            return std::nullopt;
        const std::optional<int> x = integer(std::string_view(pair).substr(0, comma));
        const std::optional<int> y = integer(std::string_view(pair).substr(comma + 1));
        // Where a walk can end: within the walls, and on the x axis in linear mode.
        if (!x || !y || std::abs(*x) > rw::kOrigin || std::abs(*y) > rw::kOrigin || (kept.linear && *y != 0))
            return std::nullopt;
        kept.trials.emplace_back(*x, *y);
    }
    if (kept.trials.empty() || kept.trials.size() > std::size_t(rw::kTrialsPerRun))
        return std::nullopt;
    return kept;
}

} // namespace app
