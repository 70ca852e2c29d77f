#pragma once

#include <QFont>

namespace ui {

// The layouts' proportional Japanese gothic face.
inline constexpr const char* kLayoutFamily = "ＭＳ Ｐゴシック";

// Maps the layouts' face to an installed proportional Japanese gothic (IPAPGothic, then
// VL PGothic, Noto Sans CJK JP). Call once, before the first widget exists.
// Returns false (and writes one line to stderr) when none of them is installed.
bool installFontSubstitutions();

// The layouts' face at a point size such as 14.25, optionally bold.
QFont layoutFont(double pointSize, bool bold = false);

} // namespace ui
