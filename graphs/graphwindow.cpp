#include "graphs/graphwindow.h"

#include "graphs/chart.h"
#include "graphs/theoryoverlay.h"
#include "ui/contextmenu.h"
#include "ui/controls.h"
#include "ui/picturearea.h"

#include <QBuffer>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QPushButton>

namespace graphs {

GraphWindow::GraphWindow(const QString& caption, const ui::TwipsRect& innerArea,
                         std::span<const float, rw::kCounterCount> dosu, std::function<int()> recordedTrials,
                         double scaleWidth, const Theory& theory, QWidget* parent)
    : ui::FormWindow(caption, innerArea, parent)
    , m_dosu(dosu)
    , m_recordedTrials(std::move(recordedTrials))
{
    Picture1 = makeChartPicture(this, scaleWidth);
    Command1 = ui::makeButton(this, ui::TwipsRect{6600, 0, 975, 375}, QStringLiteral("閉じる"));
    Line1 = new ui::LineControl(this, 0, 360, 7560, 360);
    // A line lies under the controls, as it overlaps the button's bottom row.
    Line1->lower();

    connect(Command1, &QPushButton::clicked, this, &GraphWindow::Command1_Click);

    m_overlay = new TheoryOverlay(*Picture1, theory.mode, theory.classes, theory.labelTop);
    m_menu = new ui::ContextMenu(*this);
    m_menu->addCheckEntry(QStringLiteral("理論値を重ねる"), [this](bool on) { showTheory(on); });
    m_menu->addSeparator();
    m_menu->addEntry(QStringLiteral("画像をコピー"), QKeySequence::Copy, [this] { copyImage(); });
    m_menu->addEntry(QStringLiteral("画像を保存..."), QKeySequence::Save, [this] { saveImage(); });
}

void GraphWindow::Command1_Click()
{
    Unload();
}

void GraphWindow::chartDrawn()
{
    m_overlay->setTrials(m_recordedTrials());
}

void GraphWindow::showTheory(bool on)
{
    m_overlay->setVisible(on);
}

QImage GraphWindow::shownImage() const
{
    return m_overlay->isHidden() ? Picture1->image() : m_overlay->composed();
}

void GraphWindow::copyImage()
{
    QGuiApplication::clipboard()->setImage(shownImage());
}

void GraphWindow::saveImage()
{
    ui::saveWithDialog(this, m_saveDialogs, QStringLiteral("画像を保存"),
                       ui::stampedFileName(QStringLiteral("ランダムウォーク-グラフ"), QStringLiteral("png"),
                                           QDateTime::currentDateTime()),
                       QStringLiteral("PNG 画像 (*.png)"), [this] {
                           QByteArray png;
                           QBuffer buffer(&png);
                           buffer.open(QIODevice::WriteOnly);
                           shownImage().save(&buffer, "PNG");
                           return png;
                       });
}

} // namespace graphs
