#include "ui/controls.h"

#include "ui/devicegrid.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace ui {

namespace {

// One logical pixel between the text and the border line.
constexpr int kTextMargin = 1;

} // namespace

BorderedLabel::BorderedLabel(QWidget* parent, const TwipsRect& box, const QString& caption)
    : QLabel(caption, parent), m_borderColor(palette().color(QPalette::WindowText))
{
    setGeometry(toPixels(box));
    // A fixed size tells Qt that no text can change the label's geometry: setText then posts no
    // layout request to the window and the text is only repainted.
    setFixedSize(size());
    // Captions are plain text; nothing needs to look for markup in every new text.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    // A caption longer than its box continues on the next line, as the layouts expect.
    setWordWrap(true);
    setContentsMargins(kTextMargin, kTextMargin, kTextMargin, kTextMargin);
    // The accessible name stays unset on purpose: a label's name is its current text.
}

void BorderedLabel::setBackColor(const QColor& color)
{
    m_backColor = color;
    update();
}

void BorderedLabel::setTextColor(const QColor& color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
}

void BorderedLabel::setVisibleWidth(int twips)
{
    Q_ASSERT(twips > 0 && twipsToPixels(twips) <= width());
    const int hidden = width() - twipsToPixels(twips);
    setContentsMargins(kTextMargin, kTextMargin, kTextMargin + hidden, kTextMargin);
}

void BorderedLabel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const DeviceGrid grid = DeviceGrid::of(painter);
    // The box from the first logical pixel's border line to the last one's, in device pixels.
    const QRect box = grid.lineCover(0, 0, width() - 1, height() - 1);
    if (m_backColor.isValid()) {
        const DevicePixelPainting devicePixels(painter);
        painter.fillRect(box, m_backColor);
    }
    painter.end();

    QLabel::paintEvent(event);

    painter.begin(this);
    const DevicePixelPainting devicePixels(painter);
    const int t = grid.lineWidth();
    painter.fillRect(QRect(box.left(), box.top(), box.width(), t), m_borderColor);
    painter.fillRect(QRect(box.left(), box.bottom() - t + 1, box.width(), t), m_borderColor);
    painter.fillRect(QRect(box.left(), box.top(), t, box.height()), m_borderColor);
    painter.fillRect(QRect(box.right() - t + 1, box.top(), t, box.height()), m_borderColor);
}

LineControl::LineControl(QWidget* parent, int x1, int y1, int x2, int y2) : QWidget(parent)
{
    const QPoint a(twipsToPixels(x1), twipsToPixels(y1));
    const QPoint b(twipsToPixels(x2), twipsToPixels(y2));
    const QPoint topLeft(std::min(a.x(), b.x()), std::min(a.y(), b.y()));
    setGeometry(QRect(topLeft, QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()))));
    m_from = a - topLeft;
    m_to = b - topLeft;
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor color = palette().color(QPalette::WindowText);
    if (m_from.x() == m_to.x() || m_from.y() == m_to.y()) {
        const DeviceGrid grid = DeviceGrid::of(painter);
        const DevicePixelPainting devicePixels(painter);
        painter.fillRect(grid.lineCover(m_from.x(), m_from.y(), m_to.x(), m_to.y()), color);
        return;
    }
    // A slanted line keeps the empty corners of its box transparent.
    painter.setPen(QPen(color, 1));
    painter.drawLine(m_from, m_to);
}

QPushButton* makeButton(QWidget* parent, const TwipsRect& box, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(toPixels(box));
    return button;
}

QRadioButton* makeOption(QWidget* parent, const TwipsRect& box, const QString& caption)
{
    auto* option = new QRadioButton(caption, parent);
    option->setGeometry(toPixels(box));
    return option;
}

} // namespace ui
