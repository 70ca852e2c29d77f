#include "ui/controls.h"

#include "ui/devicegrid.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ui {

namespace {

// One logical pixel between the text and the border line.
constexpr int kTextMargin = 1;

// Captions laid out and kept per label: more than a readout shows in a run (-15 to 45, 0 to 30).
constexpr qsizetype kLayoutsKept = 64;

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
    m_layouts.clear();
}

void BorderedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        m_layouts.clear();
}

void BorderedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const DeviceGrid grid = DeviceGrid::of(painter);
    // The box from the first logical pixel's border line to the last one's, in device pixels.
    const QRect box = grid.lineCover(0, 0, width() - 1, height() - 1);
    const int t = grid.lineWidth();
    {
        const DevicePixelPainting devicePixels(painter);
        if (m_backColor.isValid())
            painter.fillRect(box, m_backColor);
        painter.fillRect(QRect(box.left(), box.top(), box.width(), t), m_borderColor);
        painter.fillRect(QRect(box.left(), box.bottom() - t + 1, box.width(), t), m_borderColor);
        painter.fillRect(QRect(box.left(), box.top(), t, box.height()), m_borderColor);
        painter.fillRect(QRect(box.right() - t + 1, box.top(), t, box.height()), m_borderColor);
    }
    if (text().isEmpty())
        return;

    // Each caption is laid out once, not at every paint: a readout changes ten times a second
    // during a run, among a few dozen values. Wrapped at word boundaries and centred as QLabel
    // centres it.
    const QRect area = contentsRect();
    auto found = m_layouts.constFind(text());
    if (found == m_layouts.constEnd()) {
        if (m_layouts.size() >= kLayoutsKept)
            m_layouts.clear();
        QStaticText layout(text());
        layout.setTextFormat(Qt::PlainText);
        layout.setTextWidth(area.width());
        QTextOption option(Qt::AlignHCenter);
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.prepare(QTransform(), font());
        found = m_layouts.insert(text(), layout);
    }
    const qreal textHeight = std::ceil(found->size().height());
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawStaticText(QPointF(area.left(), area.top() + (area.height() - textHeight) / 2), *found);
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
