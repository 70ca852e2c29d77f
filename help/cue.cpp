/*
 * Plays a cue: stops and closes whatever is open, then opens and sounds fileName.
 */
#include "help/cue.h"

namespace help {

void PlayCue(forms::MMControl& control, std::string_view fileName)
{
    control.setCommand("Stop");
    control.setCommand("Close");
    control.setFileName(fileName);
    control.setCommand("Open");
    control.setCommand("Sound");
}

} // namespace help
