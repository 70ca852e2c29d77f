#include "ui/fonts.h"
#include "ui/qbcolor.h"
#include "ui/twips.h"

#include "tests/support/testsupport.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <array>
#include <clocale>
#include <ostream>

#include <gtest/gtest.h>

namespace {

struct TwipsCase {
    const char* name;
    int twips;
    int pixels;
};

class TwipsToPixels : public testing::TestWithParam<TwipsCase> {};

TEST_P(TwipsToPixels, RoundsToNearestPixel)
{
    EXPECT_EQ(ui::twipsToPixels(GetParam().twips), GetParam().pixels);
}

// Layout values that are not multiples of 15 round to the nearest pixel, symmetrically.
INSTANTIATE_TEST_SUITE_P(Layouts, TwipsToPixels,
                         testing::Values(TwipsCase{"Zero", 0, 0}, TwipsCase{"JustUnderHalf", 7, 0},
                                         TwipsCase{"Half", 8, 1}, TwipsCase{"SpriteWidth", 615, 41},
                                         TwipsCase{"SpriteLeft", 1631, 109}, TwipsCase{"SpriteTop", 1243, 83},
                                         TwipsCase{"WalkFieldWidth", 3975, 265},
                                         TwipsCase{"NegativeUnderHalf", -7, 0}, TwipsCase{"NegativeHalf", -8, -1}),
                         testsupport::CaseName());

TEST(Twips, RectKeepsPlaceAndSize)
{
    EXPECT_EQ(ui::toPixels({2910, 1485, 9630, 9345}), QRect(194, 99, 642, 623));
}

TEST(QBColor, EntriesThePictureUseAndTheGreysOftenSwapped)
{
    EXPECT_EQ(ui::QBColor(0), QColor(0, 0, 0));
    EXPECT_EQ(ui::QBColor(9), QColor(0, 0, 255));
    EXPECT_EQ(ui::QBColor(15), QColor(255, 255, 255));
    EXPECT_EQ(ui::QBColor(7), QColor(192, 192, 192));
    EXPECT_EQ(ui::QBColor(8), QColor(128, 128, 128));
    EXPECT_EQ(ui::QBColor(12), QColor(255, 0, 0));
}

// A font face, known by a checksum of its OpenType name table (its family and style in every
// language it has), so the same face compares equal whatever Qt calls it in this locale.
struct Face {
    QByteArray id;
    QString name;
    bool operator==(const Face& other) const { return id == other.id; }
};

void PrintTo(const Face& face, std::ostream* os)
{
    *os << face.name.toStdString() << " #" << face.id.toHex().left(8).toStdString();
}

// Run in more than one locale (tests/ui/CMakeLists.txt): under a Japanese locale Qt lists the faces
// by their Japanese names ("IPA Pゴシック"), and a generic default such as "Sans Serif" resolves to
// the monospaced IPAGothic.
class Fonts : public testing::Test {
protected:
    void SetUp() override
    {
        // QApplication has called setlocale(LC_ALL, ""); a locale asked for but not generated
        // leaves "C", and the case would prove nothing.
        const QByteArray asked = qgetenv("LC_ALL");
        const QByteArray active = setlocale(LC_ALL, nullptr);
        if (!asked.isEmpty() && asked.left(2) != active.left(2))
            GTEST_SKIP() << "locale " << asked.constData() << " is not generated (active: " << active.constData() << ")";
    }

    // The face that draws the text's first glyph in this font.
    static Face faceOf(const QFont& font, const QString& text)
    {
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns(0, 1);
        if (runs.isEmpty())
            return {};
        const QRawFont face = runs.first().rawFont();
        return {QCryptographicHash::hash(face.fontTable("name"), QCryptographicHash::Md5), face.familyName()};
    }
};

TEST_F(Fonts, LayoutFaceResolvesToTheInstalledProportionalGothic)
{
    // The test main installs the substitutions, as the program's main does.
    const QFont font = ui::layoutFont(14.25, true);
    const QFontInfo info(font);
    EXPECT_EQ(info.family(), QFontInfo(QFont(QStringLiteral("IPAPGothic"))).family());
    EXPECT_FALSE(info.fixedPitch());
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 14.25);
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("MS PGothic"))).family(), info.family());
}

// Unsized texts: the platform's default family for Latin letters, the layouts' gothic for kana and
// kanji, in every locale.
TEST_F(Fonts, DefaultFontIsProportionalWithTheGothicForJapanese)
{
    const QFont font = QApplication::font();
    EXPECT_FALSE(QFontInfo(font).fixedPitch()) << QFontInfo(font).family().toStdString();
    EXPECT_NE(faceOf(font, QStringLiteral("HELP")), faceOf(ui::layoutFont(9), QStringLiteral("HELP")));
    for (const QString& text : {QStringLiteral("終了"), QStringLiteral("ｘ"), QStringLiteral("閉じる")})
        EXPECT_EQ(faceOf(font, text), faceOf(ui::layoutFont(9), text)) << text.toStdString();
}

struct FamilyCase {
    const char* name;
    const char* family;
    bool installed;
};

class InstalledFamilyNames : public testing::TestWithParam<FamilyCase> {};

// fontconfig lists a face under each of its names, one per language, and never substitutes.
TEST_P(InstalledFamilyNames, HoldEveryNameOfTheFace)
{
    const QStringList names = ui::installedFamilyNames(QString::fromUtf8(GetParam().family));
    if (!GetParam().installed) {
        EXPECT_TRUE(names.isEmpty()) << names.join(QLatin1Char(',')).toStdString();
        return;
    }
    EXPECT_TRUE(names.contains(QStringLiteral("IPAPGothic"))) << names.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("IPA Pゴシック"))) << names.join(QLatin1Char(',')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Faces, InstalledFamilyNames,
                         testing::Values(FamilyCase{"EnglishName", "IPAPGothic", true},
                                         FamilyCase{"JapaneseName", "IPA Pゴシック", true},
                                         FamilyCase{"OtherCase", "ipapgothic", true},
                                         FamilyCase{"GenericAlias", "Sans Serif", false},
                                         FamilyCase{"LayoutFace", "ＭＳ Ｐゴシック", false}),
                         testsupport::CaseName());

struct FitCase {
    const char* name;
    const char16_t* line;
    double width;
};

class CondensedToFit : public testing::TestWithParam<FitCase> {};

// Condensed just enough: every line fits at the stretch chosen and not at one percent more.
TEST_P(CondensedToFit, NarrowsTheFaceJustEnough)
{
    const QFont font = ui::layoutFont(11.25);
    const QString line = QString::fromUtf16(GetParam().line);
    const double width = GetParam().width;
    const QFont fitted = ui::condensedToFit(font, std::array{line}, width);
    EXPECT_DOUBLE_EQ(fitted.pointSizeF(), 11.25);
    EXPECT_EQ(QFontInfo(fitted).family(), QFontInfo(font).family());
    EXPECT_LT(QFontMetricsF(fitted).horizontalAdvance(line), width);
    const double natural = QFontMetricsF(font).horizontalAdvance(line);
    if (natural < width) {
        EXPECT_EQ(fitted, font);
        return;
    }
    ASSERT_LT(fitted.stretch(), 100);
    QFont wider = fitted;
    wider.setStretch(fitted.stretch() + 1);
    EXPECT_GE(QFontMetricsF(wider).horizontalAdvance(line), width);
    // The height of the glyphs stays: only the width is condensed.
    EXPECT_DOUBLE_EQ(QFontMetricsF(fitted).height(), QFontMetricsF(font).height());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CondensedToFit,
    testing::Values(FitCase{"FitsAlready", u"　【問　　題】", 549},
                    FitCase{"LongHelpLine", u"　　　　　　　■４方向のふらつきの場合は、チェックボックス［平行移動］をクリックします。", 549},
                    FitCase{"HalfTheWidth", u"　　　　　　　　酔っぱらいは前後左右見境なくふらつきます。", 200}),
    testsupport::CaseName());

} // namespace
