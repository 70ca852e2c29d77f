#include "ui/placement.h"

#include "ui/formwindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtGlobal>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ui {

QPoint groupShift(const QRect& mainWindow, const QRect& available, const QMargins& frame)
{
    const QRect outer = mainWindow.marginsAdded(frame);
    // The least move of [low, high] into [areaLow, areaHigh]; the low edge wins when both cannot.
    auto axis = [](int low, int high, int areaLow, int areaHigh) {
        int shift = 0;
        if (high > areaHigh)
            shift = areaHigh - high;
        if (low + shift < areaLow)
            shift = areaLow - low;
        return shift;
    };
    // QRect's right() and bottom() are the last pixel inside; the same for both rectangles.
    return {axis(outer.left(), outer.right(), available.left(), available.right()),
            axis(outer.top(), outer.bottom(), available.top(), available.bottom())};
}

double fitScale(const QSize& size, const QSize& available, const QMargins& frame)
{
    Q_ASSERT(!size.isEmpty() && !available.isEmpty());
    const double across = double(available.width() - frame.left() - frame.right()) / size.width();
    const double down = double(available.height() - frame.top() - frame.bottom()) / size.height();
    // Rounded down, so that the window still fits at the factor given.
    return std::max(0.01, std::floor(std::min(across, down) * 100.0) / 100.0);
}

namespace {

QScreen* screenOf(const QRect& window)
{
    QScreen* screen = QGuiApplication::screenAt(window.center());
    return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

QByteArray fitScaleFactor(int& argc, char** argv, const QRect& mainWindow)
{
    qunsetenv("QT_SCALE_FACTOR");
    // Qt takes its own options out of the arguments it is given; the program's application
    // object must still see them, so this one gets a copy.
    std::vector<char*> arguments(argv, argv + argc);
    arguments.push_back(nullptr);
    int count = argc;
    const QGuiApplication probe(count, arguments.data());
    const QScreen* screen = screenOf(mainWindow);
    if (!screen)
        return {};
    // The platform's own ratio (a desktop at 200 %) stays; the factor goes on top of it.
    const qreal platformRatio = screen->devicePixelRatio();
    const QSize available = (QSizeF(screen->availableGeometry().size()) * platformRatio).toSize();
    // A device pixel on each side for the rounding of the window's place and size.
    const double scale = fitScale(mainWindow.size(), available, QMargins(1, kTitleBarAllowance + 1, 1, 1));
    return QByteArray::number(scale / platformRatio, 'g', 6);
}

void placeFormsOnScreen(const QRect& mainWindow)
{
    const QScreen* screen = screenOf(mainWindow);
    if (!screen)
        return;
    const qreal ratio = screen->devicePixelRatio();
    const int titleBar = qCeil(kTitleBarAllowance / ratio);
    QRect available = screen->availableGeometry();
    // At a ratio like 1.5 a window's place and size are rounded to device pixels apart, and a
    // window that ends on the area's last logical pixel can end a device pixel beyond it.
    if (ratio != qFloor(ratio))
        available.adjust(0, 0, -1, -1);
    FormWindow::setPlacementShift(groupShift(mainWindow, available, QMargins(0, titleBar, 0, 0)));
}

} // namespace ui
