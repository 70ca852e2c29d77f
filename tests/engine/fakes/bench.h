#pragma once

#include "engine/numbertext.h"
#include "engine/runcontrol.h"
#include "engine/walkengine.h"
#include "tests/engine/fakes/recordingdisplay.h"
#include "tests/engine/fakes/recordingpanel.h"
#include "tests/engine/fakes/scriptedrandom.h"

namespace rw::fakes {

// The main window without a window: the engine and run control wired to recording fakes, with the
// handlers of Form1 that the engine tests need.
struct Bench {
    // Every call of the engine and run control on the window, in order.
    std::vector<std::string> log;
    RecordingDisplay display;
    RecordingPanel panel;
    ScriptedRandom random;
    WalkEngine engine{display, random};
    RunControl control{engine, display, panel};

    Bench()
    {
        // As in the window, the engine's StopStaggerTimer turns Timer1 off.
        display.onStopStaggerTimer = [this] { panel.stopTimer1(); };
        display.log = &log;
        panel.log = &log;
    }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    // Form_Load, then the first Form_Activate.
    void StartUp()
    {
        engine.LoadStartValues();
        Activate();
    }

    // Form_Activate without the drawing of the walk field, which is the window's own.
    void Activate() { control.MainWindowActivated(); }

    void ClearLog() { log.clear(); }

    const WalkState& state() const { return engine.state(); }
};

} // namespace rw::fakes
