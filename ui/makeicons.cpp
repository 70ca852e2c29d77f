// Writes the program's icon into a hicolor tree at build time:
//   makeicons OUTPUT_DIR APP_ID  ->  OUTPUT_DIR/<n>x<n>/apps/APP_ID.png for n = 32, 64, 128, 256.
// Larger sizes are whole multiples of the 32-pixel art, so they stay crisp.

#include "ui/windowicon.h"

#include <QDir>
#include <QString>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: makeicons OUTPUT_DIR APP_ID\n");
        return 2;
    }
    const QString outputDir = QString::fromLocal8Bit(argv[1]);
    const QString appId = QString::fromLocal8Bit(argv[2]);

    for (int factor : {1, 2, 4, 8}) {
        const QImage image = ui::iconImage(factor);
        const QString dir = QStringLiteral("%1/%2x%3/apps").arg(outputDir).arg(image.width()).arg(image.height());
        const QString file = QStringLiteral("%1/%2.png").arg(dir, appId);
        if (!QDir().mkpath(dir) || !image.save(file, "PNG")) {
            std::fprintf(stderr, "makeicons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
