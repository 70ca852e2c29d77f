#pragma once

#include <QString>

namespace help {

// The main window's hidden multimedia control MMControl1, as far as the program uses it: it only
// sets these two properties and reads nothing back.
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
