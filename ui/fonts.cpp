#include "ui/fonts.h"

#include <QFontMetricsF>
#include <QGuiApplication>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace ui {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

const FcChar8* fcString(const QByteArray& utf8)
{
    return reinterpret_cast<const FcChar8*>(utf8.constData());
}

// The family names of a pattern, in fontconfig's order (the first is usually the English one).
QStringList familiesOf(const FcPattern* pattern)
{
    QStringList names;
    FcChar8* value = nullptr;
    for (int k = 0; FcPatternGetString(pattern, FC_FAMILY, k, &value) == FcResultMatch; ++k) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(value));
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

// The face fontconfig chooses for `family` when the text is English: a generic name such as
// "Sans Serif" becomes a real face (DejaVu Sans here), an installed face stays itself. The
// language is fixed so that the answer is the same in every locale.
QString latinFaceOf(const QString& family)
{
    const QByteArray utf8 = family.toUtf8();
    const Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, fcString(utf8));
    FcPatternAddString(pattern.get(), FC_LANG, fcString("en"));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match)
        return {};
    const QStringList names = familiesOf(match.get());
    return names.isEmpty() ? QString() : names.first();
}

} // namespace

QStringList installedFamilyNames(const QString& family)
{
    const QByteArray utf8 = family.toUtf8();
    const Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, fcString(utf8));
    // Listing (unlike matching) never substitutes: a face is listed only when one of its names,
    // in whatever language, is the family asked for.
    const std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    const std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    QStringList names;
    if (!fonts)
        return names;
    for (int f = 0; f < fonts->nfont; ++f) {
        for (const QString& name : familiesOf(fonts->fonts[f])) {
            if (!names.contains(name))
                names.append(name);
        }
    }
    return names;
}

FontChoice installFontSubstitutions()
{
    static const char* const candidates[] = {"IPAPGothic", "VL PGothic", "Noto Sans CJK JP"};
    FontChoice choice;
    for (const char* candidate : candidates) {
        const QString family = QString::fromUtf8(candidate);
        const QStringList names = installedFamilyNames(family);
        if (names.isEmpty())
            continue;
        // Qt knows a face by the name of the locale's language and by the others as aliases; the
        // name asked for is one of them in every locale.
        choice.gothic = family;
        break;
    }

    QFont platformDefault = QGuiApplication::font();
    choice.defaultFamily = latinFaceOf(platformDefault.family());
    if (!choice.defaultFamily.isEmpty()) {
        platformDefault.setFamily(choice.defaultFamily);
        QGuiApplication::setFont(platformDefault);
    }

    if (choice.gothic.isEmpty()) {
        std::fprintf(stderr, "randomwalk: no proportional Japanese gothic font found (install fonts-ipafont-gothic);"
                             " the platform's default font is used instead\n");
        return choice;
    }
    QFont::insertSubstitutions(QString::fromUtf8(kLayoutFamily), {choice.gothic});
    QFont::insertSubstitutions(QStringLiteral("MS PGothic"), {choice.gothic});
    if (!choice.defaultFamily.isEmpty())
        QFont::insertSubstitution(choice.defaultFamily, choice.gothic);
    return choice;
}

QFont layoutFont(double pointSize, bool bold)
{
    Q_ASSERT(pointSize > 0);
    QFont font(QString::fromUtf8(kLayoutFamily));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QFont condensedToFit(const QFont& font, std::span<const QString> lines, double width)
{
    Q_ASSERT(width > 0);
    auto widest = [&](const QFont& f) {
        const QFontMetricsF metrics(f);
        double w = 0.0;
        for (const QString& line : lines)
            w = std::max(w, metrics.horizontalAdvance(line));
        return w;
    };
    const double natural = widest(font);
    if (natural < width)
        return font;
    // Advances shrink in proportion to the stretch, give or take the rounding of each glyph's
    // advance; start from the proportional guess and step down until every line fits.
    QFont condensed = font;
    for (int stretch = std::min(99, static_cast<int>(std::floor(100.0 * width / natural))); stretch > 1; --stretch) {
        condensed.setStretch(stretch);
        if (widest(condensed) < width)
            return condensed;
    }
    return condensed;
}

} // namespace ui
