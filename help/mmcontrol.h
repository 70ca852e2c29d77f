#pragma once

#include <QString>

namespace help {

// The main window's hidden multimedia control MMControl1, as far as the program uses it: it only
// sets these two properties and reads nothing back.
class MMControl {
public:
    virtual ~MMControl() = default;
    // "Stop", "Close", "Open" or "Sound"; a control may also know "Prepare", which readies
    // FileName for a later Open without opening it (the program's own, for a quick first cue).
    virtual void setCommand(const QString& command) = 0;
    // The file that the following "Open" and "Sound" work on.
    virtual void setFileName(const QString& fileName) = 0;
};

// The sound cue: Stop, Close, FileName, Open, Sound, in that order; nothing is read back and
// nothing can fail for the caller.
void PlayCue(MMControl& control, const QString& fileName);

} // namespace help
