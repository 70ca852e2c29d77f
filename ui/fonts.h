#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <span>

namespace ui {

// The layouts' proportional Japanese gothic face.
inline constexpr const char* kLayoutFamily = "ＭＳ Ｐゴシック";

// What installFontSubstitutions chose.
struct FontChoice {
    // The installed Japanese gothic that stands in for the layouts' face, by its first (usually
    // English) family name; empty when none of the candidates is installed.
    QString gothic;
    // The face of the platform's default font for Latin text.
    QString defaultFamily;
};

// Fixes the program's faces the same way in every locale. Call once, after the application
// object and before the first widget exists.
// - The layouts' face maps to an installed proportional Japanese gothic (IPAPGothic, then
//   VL PGothic, Noto Sans CJK JP), looked up by fontconfig under any of its names: under a
//   Japanese locale Qt lists "IPAPGothic" as "IPA Pゴシック".
// - The default font keeps the platform's family and size, but its family is pinned to the face
//   fontconfig gives it for Latin text, and the gothic draws the Japanese letters it lacks. A
//   generic default such as "Sans Serif" would otherwise become the monospaced IPAGothic under a
//   Japanese locale, and Qt's fallback for kana and kanji also depends on the locale.
// Writes one line to stderr when no Japanese gothic is installed; the platform's faces stay.
FontChoice installFontSubstitutions();

// Every family name (one per language) of the installed face that has `family` among its names;
// empty when no such face is installed. Asks fontconfig only about this family.
QStringList installedFamilyNames(const QString& family);

// The layouts' face at a point size such as 14.25, optionally bold.
QFont layoutFont(double pointSize, bool bold = false);

// The font condensed horizontally (QFont::setStretch, in whole percent, 100 at most) just enough
// that each line's advance in it stays below `width` logical pixels; glyph heights and the point
// size stay. The font itself when every line fits already.
// Precondition: width > 0.
QFont condensedToFit(const QFont& font, std::span<const QString> lines, double width);

} // namespace ui
