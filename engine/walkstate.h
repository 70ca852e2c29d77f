#pragma once

#include <cstdint>

namespace rw {

// The main window's walk variables, in their historical order and widths.
// All zero when created; WalkEngine::LoadStartValues gives the start values.
struct WalkState {
    int16_t x = 0;      // walker column; 15 is the origin; shown as x - 15
    int16_t y = 0;      // walker row; 15 is the origin; grows downwards; shown as y - 15
    int16_t a = 0;      // direction of the latest stagger, 1..4 (0 before the first)
    int16_t caunt = 0;  // staggers made in the current trial, 0..30
    int16_t ct = 0;     // current trial number and its table column, 0..51
    int16_t i = 0;      // loop counter shared by the table-clearing loop and the walk field drawing
    int16_t ret = 0;    // answer of the exit question: 6 Yes, 7 No
    float s = 0.0f;     // sum of the recorded final distances since start-up or the last reset
    float kyori = 0.0f; // final distance of the latest trial recorded in planar mode
};

inline constexpr int16_t kOrigin = 15;
inline constexpr int16_t kGridLow = 1;
inline constexpr int16_t kGridHigh = 30;
inline constexpr int16_t kStaggersPerTrial = 30;
inline constexpr int16_t kTrialsPerRun = 51;
inline constexpr int kCounterCount = 31;

} // namespace rw
