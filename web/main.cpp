// The program in the browser: the main window on the page's forms, and the page's calls back in.
#include "app/form1.h"
#include "engine/generator.h"
#include "help/exitquestion.h"
#include "web/webforms.h"

#include <emscripten.h>

namespace {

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
    static rw::ClockRandomSource random;
    static web::WebMMControl sound;
    static help::MessageBoxExitQuestion question(runtime());
    static app::Form1 form(runtime(), random, sound, question);
    form.Form_Load();
    form.Show();
    return 0;
}
