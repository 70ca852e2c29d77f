#pragma once

#include "graphs/graphwindow.h"

namespace graphs {

// Linear mode: bar chart of the final x coordinate, dosu(0)..dosu(30).
class Form2 final : public GraphWindow {
public:
    Form2(forms::Runtime& runtime, std::span<const float, rw::kCounterCount> dosu, std::function<int()> recordedTrials);

protected:
    void Form_Activate() override;
};

} // namespace graphs
