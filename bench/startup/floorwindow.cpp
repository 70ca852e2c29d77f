// The floor for start-up: what any program showing the main window must at least do before its
// first paint. The bare window (barewindow.cpp) plus every text of the main window in the same
// faces and sizes, and the boxes, fills and lines around them, all drawn in one paintEvent of one
// widget: no child widgets, no style, the faces named directly instead of looked up.
//
// measure.sh runs it beside the program.
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <initializer_list>

namespace {

// The installed face that stands in for the layouts' gothic on the machines we measure on.
const QString kGothic = QStringLiteral("IPAPGothic");

// Twips to logical pixels, as the program rounds them.
constexpr int px(int twips)
{
    return (twips + 7) / 15;
}

QRect box(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

QFont gothic(double points, bool bold = false)
{
    QFont font(kGothic);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

struct Label {
    QRect rect;
    const char* text;
    double points;
    bool bold;
    QColor back;
};

class Floor final : public QWidget {
public:
    Floor()
    {
        // The default font keeps its size; its Latin face and then the gothic for kana and kanji.
        m_defaultFont = QApplication::font();
        m_defaultFont.setFamilies({QStringLiteral("DejaVu Sans"), kGothic});
        setGeometry(194, 99, 642, 623);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.fillRect(0, 24, 642, 1, Qt::black); // Line1

        // Buttons: a frame and the caption.
        struct Button {
            QRect rect;
            const char* text;
            double points; // 0: the default font
            bool enabled;
        };
        for (const Button& b : {Button{box(0, 0, 855, 375), "終了", 0, true}, Button{box(7920, 0, 855, 375), "HELP", 0, true},
                                Button{box(8760, 0, 855, 375), "初期化", 0, false},
                                Button{box(7440, 6600, 1575, 615), "実験開始", 12, true},
                                Button{box(7440, 7320, 1575, 615), "実験停止", 12, false},
                                Button{box(720, 8400, 1455, 615), "グラフ表示", 11.25, false}}) {
            p.setPen(Qt::gray);
            p.setBrush(palette().button());
            p.drawRoundedRect(b.rect.adjusted(0, 0, -1, -1), 2, 2);
            p.setFont(b.points > 0 ? gothic(b.points) : m_defaultFont);
            p.setPen(b.enabled ? Qt::black : Qt::gray);
            p.drawText(b.rect, Qt::AlignCenter, QString::fromUtf8(b.text));
        }
        p.setBrush(Qt::NoBrush);

        auto label = [&](const Label& l) {
            if (l.back.isValid())
                p.fillRect(l.rect, l.back);
            p.setPen(Qt::black);
            p.drawRect(l.rect.adjusted(0, 0, -1, -1));
            if (*l.text) {
                p.setFont(gothic(l.points, l.bold));
                p.drawText(l.rect.adjusted(1, 1, -1, -1), Qt::AlignCenter | Qt::TextWordWrap, QString::fromUtf8(l.text));
            }
        };
        const QColor white(255, 255, 255);
        label({box(2040, 0, 5535, 375), "酔っぱらいの足どり(ランダムウォーク)", 15.75, true, QColor(0, 255, 0)});

        // The result table: headings, trial numbers and empty cells.
        static const char* const headings[] = {"回　数", "ｘ座標", "ｙ座標", "距　離"};
        for (int block = 0; block < 3; ++block) {
            for (int row = 0; row < 4; ++row) {
                const int top = 480 + 1560 * block + 360 * row;
                label({box(120, top, 1215, 375), headings[row], 14.25, false, QColor()});
                for (int column = 0; column < 17; ++column) {
                    const QRect cell = box(1320 + 480 * column, top, 495, 375);
                    if (row == 0) {
                        const QByteArray number = QByteArray::number(17 * block + column + 1);
                        label({cell, number.constData(), 14.25, false, QColor()});
                    } else {
                        label({cell, "", 12, false, white});
                    }
                }
            }
        }

        for (const Label& l : {Label{box(480, 5400, 1935, 375), "ふらつき回数", 14.25, true, white},
                               Label{box(840, 5880, 1215, 975), "0", 45, true, white},
                               Label{box(480, 7200, 1935, 375), "距離の平均", 14.25, true, white},
                               Label{box(840, 7680, 1215, 375), "", 14.25, true, white},
                               Label{box(7200, 5400, 735, 375), "第", 14.25, true, white},
                               Label{box(7920, 5400, 615, 375), "0", 14.25, true, white},
                               Label{box(8520, 5400, 735, 375), "回目", 14.25, true, white},
                               Label{box(2880, 8760, 975, 375), "ｘ＝", 14.25, true, white},
                               Label{box(3840, 8760, 855, 375), "0", 14.25, true, white},
                               Label{box(5040, 8760, 975, 375), "ｙ＝", 14.25, true, white},
                               Label{box(6000, 8760, 855, 375), "0", 14.25, true, white},
                               Label{box(7080, 6120, 2295, 495), "　クリック後、開始までに、少し時間がかかります．．．", 9.75, false,
                                     QColor(255, 255, 0)}})
            label(l);

        // The option buttons: a circle and the caption.
        p.setFont(gothic(11.25));
        for (const auto& [rect, text] : {std::pair{box(7560, 8160, 1215, 255), "平面移動"}, std::pair{box(7560, 8640, 1215, 255), "直線移動"}}) {
            p.setPen(Qt::black);
            p.drawEllipse(rect.left() + 1, rect.top() + 2, 12, 12);
            p.drawText(rect.adjusted(18, 0, 0, 0), Qt::AlignVCenter, QString::fromUtf8(text));
        }

        // The walk field: black, the axes, the marks in the default font, the walker.
        const QRect field = box(2880, 5280, 3975, 3375);
        p.fillRect(field, Qt::black);
        const QRect inner = field.adjusted(2, 2, -2, -2);
        p.setPen(Qt::white);
        p.drawLine(inner.left(), inner.center().y(), inner.right(), inner.center().y());
        p.drawLine(inner.center().x(), inner.top(), inner.center().x(), inner.bottom());
        p.setFont(m_defaultFont);
        const struct {
            double x, y;
            const char* text;
        } marks[] = {{19, 37, "ｙ"}, {34, 17, "ｘ"}, {27, 22, "10"}, {7, 22, "-10"}, {15, 29, "10"}, {14, 9, "-10"}};
        for (const auto& m : marks) {
            const QPoint at(inner.left() + int(m.x * inner.width() / 36), inner.top() + int(m.y * inner.height() / 40));
            p.drawText(at + QPoint(0, p.fontMetrics().ascent()), QString::fromUtf8(m.text));
        }
        p.fillRect(QRect(inner.topLeft() + QPoint(109, 100), QSize(41, 42)), QColor(40, 90, 240));
    }

private:
    QFont m_defaultFont;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    Floor window;
    window.show();
    return QApplication::exec();
}
