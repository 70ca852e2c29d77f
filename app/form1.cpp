#include "app/form1.h"

#include "help/exitquestion.h"
#include "help/mmcontrol.h"
#include "ui/picturearea.h"
#include "ui/walkfield.h"

#include <QCoreApplication>
#include <QPushButton>

namespace app {

Form1::Form1(rw::RandomSource& random, help::MMControl& mmControl, help::ExitQuestion& exitQuestion,
             std::function<void()> end)
    : ui::FormWindow(QStringLiteral(" ランダムウォーク"), kInnerArea),
      m_controls(*this),
      m_results(*this, m_controls),
      Timer1(100, [this] { Timer1_Timer(); }),
      Timer2(4000, [this] { Timer2_Timer(); }),
      MMControl1(mmControl),
      m_exitQuestion(exitQuestion),
      m_end(std::move(end)),
      m_form2([this] { return new graphs::Form2(m_engine.dosu(), [this] { return m_engine.RecordedTrials(); }); }),
      m_form3([this] { return new graphs::Form3(m_engine.dosu(), [this] { return m_engine.RecordedTrials(); }); }),
      m_form4([] { return new help::Form4(); }),
      m_adapter(m_controls, Timer1, Timer2, m_form2, m_form3, [this] { m_results.refresh(); }),
      m_engine(m_adapter, random),
      m_runControl(m_engine, m_adapter, m_adapter)
{
    setObjectName(QStringLiteral("Form1"));
    if (!m_end) {
        m_end = [this] {
            Timer1.setEnabled(false);
            Timer2.setEnabled(false);
            QCoreApplication::exit(0);
        };
    }

    connect(m_controls.Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(m_controls.Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(m_controls.Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(m_controls.Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
    connect(m_controls.Command6, &QPushButton::clicked, this, &Form1::Command6_Click);
    connect(m_controls.Command7, &QPushButton::clicked, this, &Form1::Command7_Click);
    connect(m_controls.Command8, &QPushButton::clicked, this, &Form1::Command8_Click);

    ui::FormWindow::setMainForm(this);
}

Form1::~Form1()
{
    // The other windows have no parent; they go with the main window.
    delete m_form2.get();
    delete m_form3.get();
    delete m_form4.get();
    if (ui::FormWindow::mainForm() == this)
        ui::FormWindow::setMainForm(nullptr);
}

void Form1::Form_Load()
{
    m_engine.LoadStartValues();
}

void Form1::Form_Activate()
{
    ui::drawWalkField(*m_controls.Picture1, m_engine.state().i);
    m_runControl.MainWindowActivated();
}

void Form1::Command2_Click()
{
    m_runControl.PrepareTrial();
}

void Form1::Command3_Click()
{
    help::PlayCue(MMControl1, QString::fromLatin1(kExitCue));
    m_engine.state().ret = int16_t(m_exitQuestion.Ask(this));
    if (m_engine.state().ret == help::kAnswerYes)
        m_end();
}

void Form1::Command4_Click()
{
    help::PlayCue(MMControl1, QString::fromLatin1(kCue));
    m_runControl.InitializeRun();
}

void Form1::Command5_Click()
{
    m_runControl.OpenGraph();
}

void Form1::Command6_Click()
{
    m_runControl.StartRun();
}

void Form1::Command7_Click()
{
    m_runControl.StopRun();
}

void Form1::Command8_Click()
{
    help::PlayCue(MMControl1, QString::fromLatin1(kCue));
    m_form4.Show();
}

void Form1::Timer1_Timer()
{
    m_engine.StaggerTick();
}

void Form1::Timer2_Timer()
{
    m_runControl.TrialTick();
}

void Form1::windowManagerClose()
{
    if (m_controls.Command3->isEnabled())
        Command3_Click();
}

} // namespace app
