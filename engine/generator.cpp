#include "engine/generator.h"

#include <chrono>
#include <ctime>
#include <random>

namespace rw {

float ReadLocalClock()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto fraction = duration<double>(now - system_clock::from_time_t(seconds)).count();
    std::tm local{};
    double sinceMidnight;
    if (localtime_r(&seconds, &local) != nullptr)
        sinceMidnight = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    else
        sinceMidnight = static_cast<double>(seconds % 86400); // no time zone data: UTC is still a time of day
    // to_time_t may round to the nearest second, leaving a fraction in (-1, 1).
    sinceMidnight += fraction;
    if (sinceMidnight < 0.0)
        sinceMidnight += 86400.0;
    return static_cast<float>(sinceMidnight);
}

uint64_t EntropySeed()
{
    try {
        std::random_device device;
        return (static_cast<uint64_t>(device()) << 32) ^ device();
    } catch (...) {
        return Generator::SplitMix(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    }
}

ClockRandomSource::ClockRandomSource()
    : m_generator(EntropySeed())
{
}

} // namespace rw
