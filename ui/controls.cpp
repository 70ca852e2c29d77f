#include "ui/controls.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace ui {

BorderedLabel::BorderedLabel(QWidget* parent, const TwipsRect& box, const QString& caption)
    : QLabel(caption, parent), m_borderColor(palette().color(QPalette::WindowText))
{
    setGeometry(toPixels(box));
    setAlignment(Qt::AlignCenter);
    // A caption longer than its box continues on the next line, as the layouts expect.
    setWordWrap(true);
    // Keep the text off the border line.
    setContentsMargins(1, 1, 1, 1);
    // The accessible name stays unset on purpose: a label's name is its current text.
}

void BorderedLabel::setBackColor(const QColor& color)
{
    if (!color.isValid()) {
        setAutoFillBackground(false);
        return;
    }
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    setAutoFillBackground(true);
}

void BorderedLabel::setTextColor(const QColor& color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
}

void BorderedLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    // Filled strips rather than a stroked rectangle: exactly one logical pixel at any ratio,
    // so neighbours that overlap by one pixel share their border line.
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(QRect(0, 0, w, 1), m_borderColor);
    painter.fillRect(QRect(0, h - 1, w, 1), m_borderColor);
    painter.fillRect(QRect(0, 0, 1, h), m_borderColor);
    painter.fillRect(QRect(w - 1, 0, 1, h), m_borderColor);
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
        painter.fillRect(rect(), color);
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
