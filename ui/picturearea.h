#pragma once

#include "ui/twips.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QWidget>

#include <functional>

class QPainter;
class QRegion;

namespace ui {
class DeviceGrid;
}

namespace ui {

// A drawable picture area with a persistent image (AutoRedraw) and a user scale.
//
// The image has the screen's device pixel ratio; paintEvent paints only the image (and the
// border), and of the image only the exposed part, copied one to one onto whole device pixels.
// Every drawing operation writes into it and repaints only the pixels it drew. Coordinates are user units: the origin at
// the top-left corner of the inner area (inside the border), x to the right, y downwards;
// without a user scale one unit is one twip.
//
// Lines and boxes are drawn without anti-aliasing, with user points rounded to whole logical
// pixels and each logical pixel drawn as a block of DeviceGrid::lineWidth() device pixels (the
// whole logical pixel at whole ratios; the same width for every line at any ratio), so drawing a
// figure again over itself changes nothing.
// Text is anti-aliased but blended towards the foreground only (per channel max for a
// foreground lighter than the back colour, min for a darker one), so printing the same
// text twice also changes nothing.
//
// Mapping: a user point (ux, uy) lands on the inner-area pixel
// (floor(ux * innerWidth / scaleWidth + 0.5), floor(uy * innerHeight / scaleHeight + 0.5)).
// A line covers every pixel from one end point to the other, both included; a box outline
// covers the four edges between its corners, both corners included, so a box of zero height
// is a horizontal line; a filled box covers the lines between its corners as well. Text: the
// top-left corner of its line box (the ascent lies below it) sits on the mapped pixel of
// (CurrentX, CurrentY).
//
// Children (a sprite) are placed in an inner container covering the inner area, which clips
// them at the inner edge, so they never paint over the border. A PictureArea created
// with a PictureArea as parent goes into that container by itself; its box is then in twips
// of the parent's inner area.
class PictureArea : public QWidget {
    Q_OBJECT

public:
    enum class Border { None, FixedSingle };

    // box: place and size of the whole control, border included, in twips of the parent.
    PictureArea(QWidget* parent, const TwipsRect& box, Border border = Border::FixedSingle);

    // Setting the back colour clears the picture to it, like Cls.
    void setBackColor(const QColor& color);
    QColor backColor() const { return m_backColor; }
    void setForeColor(const QColor& color) { m_foreColor = color; }
    QColor foreColor() const { return m_foreColor; }

    // ScaleWidth and ScaleHeight over the inner area; the origin stays at its top-left corner.
    void setUserScale(double width, double height);
    double scaleWidth() const { return m_scaleWidth; }
    double scaleHeight() const { return m_scaleHeight; }

    // A line between the points, in colour.
    void Line(QPointF from, QPointF to, const QColor& color);
    // A box with the points as opposite corners; filled in the same colour when asked.
    void Box(QPointF corner1, QPointF corner2, const QColor& color, bool filled = false);

    double CurrentX() const { return m_currentX; }
    double CurrentY() const { return m_currentY; }
    void setCurrentX(double x) { m_currentX = x; }
    void setCurrentY(double y) { m_currentY = y; }

    // Draws the text with its top-left corner at (CurrentX, CurrentY) in the widget's font and
    // the fore colour, background untouched, clipped at the inner area (never wrapped); then
    // CurrentX = 0 and CurrentY grows by one text line (the font's line height in user units).
    void Print(const QString& text);
    // Only the line end.
    void Print();
    // CurrentX = x, CurrentY = y, then Print(text): a text placed at a point of the user scale.
    void printAt(double x, double y, const QString& text)
    {
        setCurrentX(x);
        setCurrentY(y);
        Print(text);
    }

    // Clears to the back colour; CurrentX = CurrentY = 0.
    void Cls();

    // Moves a child widget so that its top-left corner lies at (left, top) in user units;
    // its size is kept and the picture clips it.
    void moveChild(QWidget* child, double left, double top);

    // Inner area in widget pixels (inside the border).
    QRect innerRect() const;
    // Maps a user point to widget pixels (logical, rounded).
    QPoint toPixel(QPointF user) const;
    // Maps a user point to logical pixels of the inner area, i.e. of image().
    QPoint toInnerPixel(QPointF user) const;
    // The widget that holds the children placed by moveChild (covers the inner area).
    QWidget* childArea() const { return m_childArea; }
    // The persistent image of the inner area (at the device pixel ratio).
    const QImage& image() const { return m_image; }
    // One text line of the current font, in user units.
    double textLineHeight() const;
    // Runs draw with every drawing operation going to layer instead of the persistent image, with
    // the same mapping and pixels; CurrentX and CurrentY are as before afterwards. The layer must
    // have the image's size and device pixel ratio: a copy of image() to draw over, say.
    void drawOnLayer(QImage& layer, const std::function<void()>& draw);

    // Paints the exposed part of an image of the inner area's size one to one onto whole device
    // pixels, as the picture paints its own image; area is where the inner area lies in the
    // painter's widget (the picture's innerRect(), or the whole of a layer widget covering it), so
    // a layer over the picture shows its image on exactly the picture's device pixels.
    static void paintImage(QPainter& painter, const QRect& area, const QImage& image, const QRegion& exposed,
                           const QColor& back);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static QWidget* containerFor(QWidget* parent);
    void ensureImage();
    // Fills device pixels of the image, clipped at its edges.
    void fillCover(const QRect& device, QRgb color);
    // The inner-area pixels from a to b (both included) drawn as lines, snapped to device pixels.
    void drawLineCover(QPoint a, QPoint b, QRgb color);
    // Schedules a repaint of the inner-area pixels from a to b.
    void updateInner(QPoint a, QPoint b);
    void drawText(const QString& text);
    void drawBorder(QPainter& painter, const DeviceGrid& grid) const;

    Border m_border;
    QWidget* m_childArea = nullptr;
    bool m_hasUserScale = false;
    QImage m_image;
    QColor m_backColor;
    QColor m_foreColor;
    double m_scaleWidth;
    double m_scaleHeight;
    double m_currentX = 0.0;
    double m_currentY = 0.0;
};

} // namespace ui
