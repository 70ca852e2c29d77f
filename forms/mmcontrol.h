#pragma once

#include <string_view>

namespace forms {

// The multimedia control, as far as the program uses it: it only sets these two properties and
// reads nothing back.
class MMControl {
public:
    virtual ~MMControl() = default;
    // "Stop", "Close", "Open" or "Sound"; a control may also know "Prepare", which readies
    // FileName for a later Open without opening it (the program's own, for a quick first cue).
    virtual void setCommand(std::string_view command) = 0;
    // The file that the following "Open" and "Sound" work on.
    virtual void setFileName(std::string_view fileName) = 0;
};

} // namespace forms
