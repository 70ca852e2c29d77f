// Synthesises the program's two sound cues as 16-bit PCM mono WAV files:
//   pinpon.wav     a two-tone door-chime "pin-pon" (initialize and help buttons)
//   endpinpon.wav  a descending three-tone closing chime (exit button)
// Usage: makecues OUTPUT_DIRECTORY
//
// Each note is a bell-like tone (a sine with a weaker octave partial) with a short raised-cosine
// attack and an exponential decay; the whole cue is faded out to silence at its end, so the
// waveform starts and ends at zero and nothing clicks.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kSampleRate = 44100;

struct Note {
    double start;     // seconds from the beginning of the cue
    double frequency; // Hz
    double decay;     // seconds for the amplitude to fall to 1/e
};

struct Cue {
    const char* fileName;
    double length; // seconds; each cue stays under one second
    std::vector<Note> notes;
};

constexpr double kAttack = 0.008;  // long enough to avoid a click, short enough to sound struck
constexpr double kFadeOut = 0.060; // the final fade that brings every cue exactly to zero
constexpr double kPeak = 0.45;     // of full scale; two overlapping notes stay below clipping

double envelope(double t, double decay)
{
    if (t < 0.0)
        return 0.0;
    const double attack = t < kAttack ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / kAttack) : 1.0;
    return attack * std::exp(-t / decay);
}

std::vector<int16_t> render(const Cue& cue)
{
    const auto count = static_cast<std::size_t>(cue.length * kSampleRate);
    std::vector<int16_t> samples(count);
    for (std::size_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / kSampleRate;
        double value = 0.0;
        for (const Note& note : cue.notes) {
            const double local = t - note.start;
            const double phase = 2.0 * std::numbers::pi * note.frequency * local;
            value += envelope(local, note.decay) * (std::sin(phase) + 0.25 * std::sin(2.0 * phase));
        }
        const double remaining = cue.length - t;
        if (remaining < kFadeOut)
            value *= 0.5 - 0.5 * std::cos(std::numbers::pi * remaining / kFadeOut);
        value = std::clamp(value * kPeak / 1.25, -1.0, 1.0);
        samples[n] = static_cast<int16_t>(std::lround(value * 32767.0));
    }
    return samples;
}

void putLe(std::ofstream& out, uint32_t value, int bytes)
{
    for (int b = 0; b < bytes; ++b)
        out.put(static_cast<char>((value >> (8 * b)) & 0xff));
}

bool writeWav(const std::string& path, const std::vector<int16_t>& samples)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    out.write("RIFF", 4);
    putLe(out, 36 + dataBytes, 4);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    putLe(out, 16, 4);                  // size of the format chunk
    putLe(out, 1, 2);                   // PCM
    putLe(out, 1, 2);                   // mono
    putLe(out, kSampleRate, 4);
    putLe(out, kSampleRate * 2, 4);     // bytes per second
    putLe(out, 2, 2);                   // bytes per frame
    putLe(out, 16, 2);                  // bits per sample
    out.write("data", 4);
    putLe(out, dataBytes, 4);
    for (int16_t s : samples)
        putLe(out, static_cast<uint16_t>(s), 2);
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
        return 2;
    }
    // E6 then C6, a major third down: the familiar door chime. The closing chime walks down
    // a C major triad and lets its last note ring longer, so it sounds final.
    const std::array<Cue, 2> cues{{
        {"pinpon.wav", 0.90, {{0.00, 1318.51, 0.18}, {0.28, 1046.50, 0.30}}},
        {"endpinpon.wav", 0.95, {{0.00, 1046.50, 0.12}, {0.18, 783.99, 0.12}, {0.36, 523.25, 0.30}}},
    }};
    for (const Cue& cue : cues) {
        const std::string path = std::string(argv[1]) + "/" + cue.fileName;
        if (!writeWav(path, render(cue))) {
            std::fprintf(stderr, "makecues: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
