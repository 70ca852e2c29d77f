#pragma once

#include "engine/walkstate.h"
#include "ui/formwindow.h"

#include <cstdint>
#include <span>

class QPushButton;
namespace ui { class PictureArea; class LineControl; }

namespace graphs {

// Planar mode: bar chart of the final distance in classes sqrt(2) wide, dosu(0)..dosu(14).
class Form3 : public ui::FormWindow {
    Q_OBJECT

public:
    explicit Form3(std::span<const float, rw::kCounterCount> dosu, QWidget* parent = nullptr);

    ui::PictureArea* Picture1 = nullptr;
    QPushButton* Command1 = nullptr;
    ui::LineControl* Line1 = nullptr;

    void Command1_Click();

protected:
    void Form_Activate() override;
    void windowManagerClose() override { Command1_Click(); }

private:
    std::span<const float, rw::kCounterCount> m_dosu;
    int16_t i = 0;
    int16_t j = 0;
};

} // namespace graphs
