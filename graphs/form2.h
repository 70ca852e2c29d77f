#pragma once

#include "graphs/graphwindow.h"

namespace graphs {

// Linear mode: bar chart of the final x coordinate, dosu(0)..dosu(30).
class Form2 : public GraphWindow {
    Q_OBJECT

public:
    Form2(std::span<const float, rw::kCounterCount> dosu, std::function<int()> recordedTrials, QWidget* parent = nullptr);

protected:
    void Form_Activate() override;
};

} // namespace graphs
