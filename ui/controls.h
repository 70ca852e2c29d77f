#pragma once

#include "ui/twips.h"

#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace ui {

// A label with a fixed single border (one pixel, so that neighbours overlapping by 15 twips
// share their border lines) and centred text.
class BorderedLabel : public QLabel {
    Q_OBJECT

public:
    BorderedLabel(QWidget* parent, const TwipsRect& box, const QString& caption = {});
    // An invalid colour keeps the default background.
    void setBackColor(const QColor& color);
    // The text only; the border keeps the window-text colour.
    void setTextColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_borderColor;
};

// A one-pixel line between two points of the parent (twips), in the default line colour
// (the palette's window text); both end points included; the parent cuts it off at its edge.
class LineControl : public QWidget {
    Q_OBJECT

public:
    LineControl(QWidget* parent, int x1, int y1, int x2, int y2);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint m_from;
    QPoint m_to;
};

// A push button at its laid-out place.
QPushButton* makeButton(QWidget* parent, const TwipsRect& box, const QString& caption);
// An option button at its laid-out place.
QRadioButton* makeOption(QWidget* parent, const TwipsRect& box, const QString& caption);

} // namespace ui
