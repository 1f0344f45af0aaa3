// Texts from a language file can be of any length; in a window's fixed places (menu titles, tool
// buttons, captions, group titles, tabs, status panels) a text longer than the fence is cut with an
// ellipsis and the whole text goes to the tool tip, so no text can widen the window.
#pragma once
#include <QString>

class QFontMetrics;
class QWidget;

namespace corvane {

// `text` cut with an ellipsis to at most `maxPixels` wide in `metrics` (the mnemonic '&' kept).
QString fencedText(const QString& text, const QFontMetrics& metrics, int maxPixels);

// Fences every one-line text of `root` and the widgets in it: labels, buttons, group boxes, tab
// titles, menu bar titles; status-bar panels are capped in width.
void fenceTexts(QWidget* root, int maxPixels = 240);

}  // namespace corvane
