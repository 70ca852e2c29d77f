#pragma once

#include "chartprobe.h"
#include "ui/formwindow.h"
#include "ui/qtforms.h"

#include <memory>

#include <gtest/gtest.h>

#include <vector>

namespace graphs::test {

// A stand-in for the main window, so that a graph window can become the active window again
// after another window of the program was, and Unload has a form to give the activation to.
class GraphWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_main = new ui::QtWindow("main", "main", {0, 0, 3000, 2000}, m_mainEvents, runtime.desk());
        runtime.setMainWindow(m_main);
        m_main->Show();
        testsupport::settle();
    }

    void TearDown() override
    {
        m_forms.clear();
        runtime.setMainWindow(nullptr);
        delete m_main;
        flushDeletes();
    }

    // Creates the chart's window over dosu and shows it, which draws the chart once.
    GraphWindow* open(const Chart& chart)
    {
        GraphWindow* form = chart.create(runtime, dosu, [this] { return trials; });
        m_forms.emplace_back(form);
        form->Show();
        testsupport::settle();
        return form;
    }

    // The user goes back to the main window, then to the graph window again.
    void activateAgain(GraphWindow* form)
    {
        m_main->Show();
        form->Show();
        testsupport::settle();
    }

    // The counters the windows read, and the trials they stand for; they outlive every window of
    // the test.
    Counters dosu{};
    int trials = 0;
    ui::QtRuntime runtime;

    static void flushDeletes() { testsupport::settle(); }

private:
    forms::WindowEvents m_mainEvents;
    ui::QtWindow* m_main = nullptr;
    std::vector<std::unique_ptr<GraphWindow>> m_forms;
};

} // namespace graphs::test
