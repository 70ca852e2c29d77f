#pragma once

#include "engine/numbertext.h"
#include "engine/runcontrol.h"
#include "engine/walkengine.h"
#include "tests/engine/fakes/recordingwindow.h"
#include "tests/engine/fakes/scriptedrandom.h"

namespace rw::fakes {

// The main window without a window: the engine and run control wired to a recording window and a
// scripted random source, with the handlers of Form1 that the engine tests need.
struct Bench {
    // Every call of the engine and run control on the window, in order.
    std::vector<std::string> log;
    RecordingWindow window;
    ScriptedRandom random;
    WalkEngine engine{window, random};
    RunControl control{engine, window, window};

    Bench() { window.log = &log; }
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
