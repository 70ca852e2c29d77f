#pragma once

#include "graphs/graphwindow.h"

namespace graphs {

// Planar mode: bar chart of the final distance in classes sqrt(2) wide, dosu(0)..dosu(14).
class Form3 final : public GraphWindow {
public:
    Form3(forms::Runtime& runtime, std::span<const float, rw::kCounterCount> dosu, std::function<int()> recordedTrials);

protected:
    void Form_Activate() override;
};

} // namespace graphs
