// The program in the browser: the main window on the page's forms, and the page's calls back in.
#include "app/form1.h"
#include "engine/generator.h"
#include "help/exitquestion.h"
#include "web/webforms.h"

#include <emscripten.h>

// The page's clock: while the page delivers a tick, the time that tick was due at.
EM_JS(double, js_clock, (), { return RW.clock(); });

namespace {

// The generator of the desktop, reseeded from the page's clock: a tick delivered late, in a tab
// the browser held back, reads the time it was due at, as the desktop's would have.
class PageRandomSource final : public rw::ClockRandomSource {
public:
    float ReadClock() override { return static_cast<float>(js_clock()); }
};

web::WebRuntime& runtime()
{
    static web::WebRuntime instance;
    return instance;
}

} // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void rw_clicked(int id) { runtime().clicked(id); }
EMSCRIPTEN_KEEPALIVE void rw_ticked(int id) { runtime().ticked(id); }
EMSCRIPTEN_KEEPALIVE void rw_activated(int id) { runtime().activated(id); }
EMSCRIPTEN_KEEPALIVE void rw_close_requested(int id) { runtime().closeRequested(id); }
EMSCRIPTEN_KEEPALIVE void rw_menu_opening(int id) { runtime().menuOpening(id); }
EMSCRIPTEN_KEEPALIVE void rw_answered(int question, int button) { runtime().answered(question, button); }
EMSCRIPTEN_KEEPALIVE void rw_run_posted(int work) { runtime().runPosted(work); }
}

int main()
{
    // Alive for the page's life: main returns, the page's events go on.
    static PageRandomSource random;
    static web::WebMMControl sound;
    static help::MessageBoxExitQuestion question(runtime());
    static app::Form1 form(runtime(), random, sound, question);
    form.Form_Load();
    form.Show();
    return 0;
}
