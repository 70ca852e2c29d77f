#pragma once

#include <cstdint>
#include <string_view>

namespace rw {

enum class Mode { Planar, Linear };

// The captions of the main window's option buttons, which name the modes wherever the program
// writes them (its saved results, the class window, the simulator).
inline constexpr const char* kPlanarCaption = "平面移動";
inline constexpr const char* kLinearCaption = "直線移動";
constexpr std::string_view ModeCaption(Mode mode)
{
    return mode == Mode::Planar ? kPlanarCaption : kLinearCaption;
}

// The three rows of the result table: shown final x, shown final y, final distance.
enum class TableRow { xz, yz, kr };

// What the engine shows, implemented by the main window (or a test or simulator double).
// The engine only calls it and never reads anything back but the selected mode.
// Texts are only valid for the duration of the call.
class WalkDisplay {
public:
    virtual ~WalkDisplay() = default;

    // Top-left corner of the walker sprite, in walk-field units.
    virtual void MoveSprite(float left, int16_t top) = 0;
    virtual void ShowX(std::string_view text) = 0;
    virtual void ShowY(std::string_view text) = 0;
    virtual void ShowStaggerCount(std::string_view text) = 0;
    virtual void ShowTrialNumber(std::string_view text) = 0;
    // column is 1..51.
    virtual void SetTableCell(TableRow row, int column, std::string_view text) = 0;
    virtual void ShowAverage(std::string_view text) = 0;
    virtual void StopStaggerTimer() = 0;
    virtual Mode SelectedMode() const = 0;
};

} // namespace rw
