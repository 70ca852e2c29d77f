// Shows one chart window of the program at its place, drawn from fixed counts, with the program's
// own font set-up: the end-to-end locale test screenshots it without a 3.5-minute run first.
//
//   chartprobe form2|form3
#include "engine/walkstate.h"
#include "graphs/form2.h"
#include "graphs/form3.h"
#include "ui/fonts.h"
#include "ui/qtforms.h"

#include <QApplication>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char* argv[])
{
    if (argc != 2 || (std::strcmp(argv[1], "form2") != 0 && std::strcmp(argv[1], "form3") != 0)) {
        std::fprintf(stderr, "usage: chartprobe form2|form3\n");
        return 2;
    }
    QApplication application(argc, argv);
    ui::installFontSubstitutions();

    // Some bars of every height the charts meet in a run of 51 trials, some empty.
    std::array<float, rw::kCounterCount> dosu{};
    for (int k = 0; k < rw::kCounterCount; ++k)
        dosu[k] = float((k * 7) % 12);
    const auto recorded = [] { return 51; };
    ui::QtRuntime runtime;
    std::unique_ptr<graphs::GraphWindow> form;
    if (std::strcmp(argv[1], "form2") == 0)
        form = std::make_unique<graphs::Form2>(runtime, dosu, recorded);
    else
        form = std::make_unique<graphs::Form3>(runtime, dosu, recorded);
    form->Show();
    return QApplication::exec();
}
