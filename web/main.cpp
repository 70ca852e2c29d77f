// The program in the browser: the main window on the page's forms.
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

} // namespace

int main()
{
    // Alive for the page's life: main returns, the page's events go on.
    static web::WebRuntime runtime;
    runtime.setEndedNote(help::kEndedNote, help::kStartAgain);
    static PageRandomSource random;
    static web::WebMMControl sound;
    static help::MessageBoxExitQuestion question(runtime);
    static app::Form1 form(runtime, random, sound, question);
    form.Form_Load();
    form.Show();
    form.restoreKeptResults();
    return 0;
}
