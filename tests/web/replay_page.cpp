// The recorded run through the page's forms, for the side-by-side test with the desktop
// (replay_test.py): once the page has run every step, window.RW_REPLAY holds the windows' calls.
// Between two steps the page runs the work the program posted, as the desktop's event loop does.

#include "app/form1.h"
#include "help/exitquestion.h"
#include "tests/forms/fakes/replayforms.h"
#include "web/webforms.h"

#include <emscripten.h>

#include <cstddef>
#include <string>

EM_JS(void, js_replay_next, (), {
    setTimeout(function again() {
        if (Module._rw_replay_pending() > 0)
            return setTimeout(again, 5);
        Module._rw_replay_step();
    }, 0);
});
EM_JS(void, js_replay_done, (const char* calls), { window.RW_REPLAY = UTF8ToString(calls); });

namespace {

struct Replay {
    web::WebRuntime platform;
    forms::replay::Runtime replay{platform};
    forms::replay::RandomSource random{replay, 0x5EED'2026'1213ull, 10 * 3600.0};
    forms::replay::MMControl sound{replay};
    help::MessageBoxExitQuestion question{replay};
    app::Form1 form{replay, random, sound, question};
    std::vector<std::function<void(forms::replay::Runtime&)>> steps = forms::replay::recordedRun();
    std::size_t next = 0;
};

Replay& session()
{
    static Replay instance;
    return instance;
}

} // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE int rw_replay_pending() { return session().replay.pending(); }

EMSCRIPTEN_KEEPALIVE void rw_replay_step()
{
    Replay& r = session();
    if (r.next < r.steps.size()) {
        r.steps[r.next++](r.replay);
        js_replay_next();
        return;
    }
    std::string calls;
    for (const std::string& line : r.replay.lines())
        calls += line + "\n";
    js_replay_done(calls.c_str());
}
}

int main()
{
    Replay& r = session();
    r.form.seedStaggersTrials(0x5EED'2026'1215ull);
    r.form.Form_Load();
    r.form.Show();
    js_replay_next();
    return 0;
}
