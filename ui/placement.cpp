#include "ui/placement.h"

#include "ui/formwindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QtGlobal>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <optional>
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

namespace {

// The largest factor at which the window fits, not rounded.
double largestScale(const QSize& size, const QSize& available, const QMargins& frame)
{
    Q_ASSERT(!size.isEmpty() && !available.isEmpty());
    const double across = double(available.width() - frame.left() - frame.right()) / size.width();
    const double down = double(available.height() - frame.top() - frame.bottom()) / size.height();
    return std::min(across, down);
}

// The room `--scale fit` leaves around the main window: the title bar allowance, and a device
// pixel on each side for the rounding of the window's place and size.
const QMargins kFitFrame(1, kTitleBarAllowance + 1, 1, 1);

QByteArray factorText(double factor)
{
    return QByteArray::number(factor, 'g', 6);
}

} // namespace

double fitScale(const QSize& size, const QSize& available, const QMargins& frame)
{
    // Rounded down, so that the window still fits at the factor given.
    return std::max(0.01, std::floor(largestScale(size, available, frame) * 100.0) / 100.0);
}

std::string scaleAdvice(const QSize& size, const QSize& available, double platformRatio, double requested)
{
    Q_ASSERT(platformRatio > 0 && requested > 0);
    if (requested * platformRatio <= largestScale(size, available, kFitFrame))
        return {};
    const QSize window = (QSizeF(size) * (requested * platformRatio)).toSize();
    return QStringLiteral("randomwalk: at --scale %1 the main window, %2 x %3 pixels and a title bar, does not fit in "
                          "the screen's %4 x %5 free for windows; %6 fits, and --scale fit chooses it")
        .arg(QString::fromLatin1(factorText(requested)))
        .arg(window.width())
        .arg(window.height())
        .arg(available.width())
        .arg(available.height())
        .arg(QString::fromLatin1(factorText(fitScale(size, available, kFitFrame) / platformRatio)))
        .toStdString();
}

namespace {

QScreen* screenOf(const QRect& window)
{
    QScreen* screen = QGuiApplication::screenAt(window.center());
    return screen ? screen : QGuiApplication::primaryScreen();
}

// The available area of the main window's screen in device pixels, and the platform's own device
// pixel ratio (a desktop at 200 %), which a scale factor goes on top of.
struct ScreenRoom {
    QSize available;
    qreal platformRatio = 1;
};

// Asks the screen through a short-lived QGuiApplication of its own, unscaled. Empty when no
// screen can be asked.
std::optional<ScreenRoom> askScreen(int& argc, char** argv, const QRect& mainWindow)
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
        return std::nullopt;
    const qreal ratio = screen->devicePixelRatio();
    return ScreenRoom{(QSizeF(screen->availableGeometry().size()) * ratio).toSize(), ratio};
}

} // namespace

std::string scaleAdviceOnScreen(int& argc, char** argv, const QRect& mainWindow, const std::string& requested)
{
    bool isNumber = false;
    const double factor = QByteArray::fromStdString(requested).toDouble(&isNumber);
    Q_ASSERT(isNumber);
    const std::optional<ScreenRoom> room = askScreen(argc, argv, mainWindow);
    if (!isNumber || !room)
        return {};
    return scaleAdvice(mainWindow.size(), room->available, room->platformRatio, factor);
}

QByteArray fitScaleFactor(int& argc, char** argv, const QRect& mainWindow)
{
    const std::optional<ScreenRoom> room = askScreen(argc, argv, mainWindow);
    if (!room)
        return {};
    return factorText(fitScale(mainWindow.size(), room->available, kFitFrame) / room->platformRatio);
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
