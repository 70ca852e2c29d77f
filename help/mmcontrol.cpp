/*
 * Plays a cue: stops and closes what the control has open, then opens and sounds fileName.
 */
#include "help/mmcontrol.h"

namespace help {

void PlayCue(MMControl& control, const QString& fileName)
{
    control.setCommand(QStringLiteral("Stop"));
    control.setCommand(QStringLiteral("Close"));
    control.setFileName(fileName);
    control.setCommand(QStringLiteral("Open"));
    control.setCommand(QStringLiteral("Sound"));
}

} // namespace help
