#pragma once

#include "ui/twips.h"

#include <QColor>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStaticText>
#include <QWidget>

namespace ui {

// A label with a fixed single border (one pixel, so that neighbours overlapping by 15 twips
// share their border lines) and centred text. Its box is fixed: a new text repaints the label
// and nothing else (no size hint, no layout request to the window).
//
// At a fractional device pixel ratio the border and the background are snapped to device pixels
// (DeviceGrid): every border line is equally wide, and neighbours' shared lines coincide.
class BorderedLabel : public QLabel {
    Q_OBJECT

public:
    BorderedLabel(QWidget* parent, const TwipsRect& box, const QString& caption = {});
    // An invalid colour leaves the background unpainted, so the parent's shows through.
    void setBackColor(const QColor& color);
    QColor backColor() const { return m_backColor; }
    // The text only; the border keeps the window-text colour.
    void setTextColor(const QColor& color);
    // For a label whose right part lies under its right neighbour: the text is centred in the
    // left `twips` of the box, the part that stays visible. The border and the background still
    // take the whole box. Precondition: 0 < twips <= the box's width.
    void setVisibleWidth(int twips);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_borderColor;
    QColor m_backColor;
    // Captions laid out for painting, by text; emptied when the font or the text's width changes.
    QHash<QString, QStaticText> m_layouts;
};

// A one-pixel line (DeviceGrid::lineWidth() device pixels) between two points of the parent
// (twips), in the default line colour (the palette's window text); both end points included; the
// parent cuts it off at its edge.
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
