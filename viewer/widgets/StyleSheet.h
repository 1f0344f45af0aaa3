// Status panels and alert labels take their colours from style sheets that the window sets again
// on every tick. Qt polishes a widget anew on every setStyleSheet, even with the text it already
// has, and lays its parent out again (the whole status bar); so a sheet is set only when it changes.
#pragma once
#include <QString>

class QWidget;

namespace corvane {

// Gives `widget` the style sheet `sheet` unless it has it already.
void keepStyleSheet(QWidget& widget, const QString& sheet);

}  // namespace corvane
