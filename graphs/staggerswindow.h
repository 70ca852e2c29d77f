#pragma once

#include "engine/generator.h"
#include "engine/trials.h"
#include "engine/walkdisplay.h"
#include "engine/walkfield.h"
#include "forms/form.h"
#include "stats/theory.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace graphs {

inline constexpr std::string_view kStaggersCaption = "ふらつき回数を変えて調べる";

// The number of staggers N changed, 1 to 1000, and what the walk does then: the exact distribution
// after N staggers (of the final distance in classes sqrt(2) wide, or of the final x), its mean
// beside that of 30 staggers, said in a pupil's words; the mean against the number of staggers from
// 0 up to the largest N chosen so far, on the main window's field (whose edges stop the walker) and
// on an open field, beside sqrt(N): the square-root law; and, at the press of a button, a pupil's 51
// trials or a class's 2040 made at once by the program's own generator, their mean and their
// histogram beside what theory expects. It reads and writes nothing of the main window.
class StaggersWindow : public forms::Form {
public:
    static constexpr int kFirstStaggers = 30;
    // A class's trials: 40 pupils' 51.
    static constexpr int kClassTrials = 40 * 51;

    // generator: the program's, which outlives the window and goes on from one try to the next.
    StaggersWindow(forms::Runtime& runtime, rw::Mode mode, rw::Generator& generator);

    forms::OptionButton* OptionPlanar = nullptr;
    forms::OptionButton* OptionLinear = nullptr;
    forms::OptionButton* OptionEdged = nullptr;
    forms::OptionButton* OptionOpen = nullptr;
    forms::CommandButton* CommandClose = nullptr;
    forms::Line* Line1 = nullptr;
    forms::Label* LabelStaggers = nullptr;
    forms::NumberBox* NumberStaggers = nullptr;
    forms::CommandButton* CommandDown = nullptr;
    forms::CommandButton* CommandUp = nullptr;
    forms::CommandButton* CommandQuarter = nullptr;
    forms::CommandButton* CommandTimes4 = nullptr;
    forms::Label* LabelMean = nullptr;
    forms::Label* LabelSaid = nullptr;
    forms::Picture* PictureDistribution = nullptr;
    forms::Picture* PictureLaw = nullptr;
    forms::CommandButton* CommandTry = nullptr;
    forms::CommandButton* CommandTryClass = nullptr;
    forms::Label* LabelTry = nullptr;
    forms::Picture* PictureTry = nullptr;

    // What the window shows, and the number it has been redrawn for.
    rw::Mode mode() const { return m_mode; }
    rw::Field field() const { return m_field; }
    int staggers() const { return m_staggers; }
    // The right end of the law's chart: the largest number of staggers shown so far, 30 at least.
    int largest() const { return m_largest; }

    // Everything redrawn for this number of staggers (brought within 1 to 1000).
    void setStaggers(int staggers);
    // The buttons' presses: a stagger less or more, a quarter as many (to the nearest whole
    // number, 1 at the least) or four times as many, a pupil's 51 trials or a class's 2040.
    void stepDown();
    void stepUp();
    void quarter();
    void times4();
    void tryPupil();
    void tryClass();

    // Makes `trials` trials of the number of staggers shown, with the field and the mode shown.
    void tryTrials(int trials);
    // The mean distance (planar) or mean |x| (linear) of each field for a few numbers of staggers,
    // 1 to 1000, and sqrt(N), tab-separated, as the menu copies them.
    std::string meansTable();

protected:
    void windowManagerClose() override { Unload(); }

private:
    void choose(rw::Mode mode, rw::Field field);
    void refresh();
    void drawDistribution();
    void drawLaw();
    void drawTries();
    // The law of a field in the shown mode, worked out up to the largest number shown.
    std::span<const double> law(rw::Field field);
    rw::stats::MeanDistanceLaw& lawOf(rw::Mode mode, rw::Field field);
    void workOutLaws();
    // The exact probability of class k (planar) or of x = k (linear) for the number shown.
    double probability(int k) const;

    rw::Generator& m_generator;
    rw::Mode m_mode;
    rw::Field m_field = rw::Field::Open;
    int m_staggers = kFirstStaggers;
    int m_largest = kFirstStaggers;
    // Kept from one number to the next: a change of the number steps on only from where they stopped.
    std::array<std::unique_ptr<rw::stats::MeanDistanceLaw>, 4> m_laws;
    // How far each law is worked out.
    std::array<int, 4> m_worked{};
    // Work posted for the window does nothing once it is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    rw::stats::Theory m_theory;
    // The distribution's chart shows the classes (planar) or the x (linear) from m_first to m_last;
    // the tries are counted in the same.
    int m_first = 0;
    int m_last = 0;
    // The last trials made, for the number, mode and field shown; none once any of them changes.
    std::vector<rw::WalkEnd> m_trials;
};

} // namespace graphs
