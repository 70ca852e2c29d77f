#pragma once

#include <QMargins>
#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <string>

namespace ui {

// Room kept above a window for a window manager's title bar, in device pixels: the frame is not
// known before the window is first shown, and 32 covers the usual desktops at a scale of 1.
inline constexpr int kTitleBarAllowance = 32;

// How far all windows of the program move together so that the main window lies wholly inside
// the available area of its screen, title bar allowance included (`frame`, in the same logical
// pixels as the rectangles). Nothing when it already does; otherwise the least move that brings
// it inside. A window wider or taller than the area keeps its top or left edge inside it.
QPoint groupShift(const QRect& mainWindow, const QRect& available, const QMargins& frame = {});

// The largest scale factor, in hundredths, at which a window of `size` (logical pixels at a
// scale of 1) with `frame` around it (device pixels, not scaled) fits in `available` (device
// pixels). Precondition: the sizes are not empty.
double fitScale(const QSize& size, const QSize& available, const QMargins& frame = {});

// For a factor asked for with `--scale`: empty when the main window (`size`, logical pixels at a
// scale of 1) fits with a title bar in the available area of its screen (`available`, device
// pixels, at the platform's own device pixel ratio `platformRatio`) at `requested`; otherwise one
// line, without a newline, that says so and what fits, the factor `--scale fit` chooses.
std::string scaleAdvice(const QSize& size, const QSize& available, double platformRatio, double requested);

// For `--scale FACTOR`: asks the screen as fitScaleFactor does and returns scaleAdvice's line,
// empty when the factor fits; the factor itself stays as asked. Call it before the program's
// application object exists and before QT_SCALE_FACTOR is set. Precondition: `requested` is a
// number.
std::string scaleAdviceOnScreen(int& argc, char** argv, const QRect& mainWindow, const std::string& requested);

// For `--scale fit`: the QT_SCALE_FACTOR at which the main window (`mainWindow`, its place and
// size in logical pixels at a scale of 1) with a title bar fits the available area of its
// screen. Asks the screen through a short-lived QGuiApplication of its own, so call it before
// the program's application object exists; ignores a QT_SCALE_FACTOR already set. Empty when
// no screen can be asked (the caller's application object then says why).
QByteArray fitScaleFactor(int& argc, char** argv, const QRect& mainWindow);

// Moves every form created from now on as a group, as far as needed for the main window (its
// place and size in logical pixels) to lie inside the available area of its screen. Needs the
// application object.
void placeFormsOnScreen(const QRect& mainWindow);

} // namespace ui
