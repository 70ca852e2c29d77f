#pragma once

#include <QString>

namespace help {

// Our stand-in for the hidden multimedia control: the program only sets these two properties
// and reads nothing back.
class MMControl {
public:
    virtual ~MMControl() = default;
    // "Stop", "Close", "Open" or "Sound".
    virtual void setCommand(const QString& command) = 0;
    // The file that the following "Open" and "Sound" work on.
    virtual void setFileName(const QString& fileName) = 0;
};

// The sound cue: Stop, Close, FileName, Open, Sound, in that order; nothing is read back and
// nothing can fail for the caller.
void PlayCue(MMControl& control, const QString& fileName);

} // namespace help
