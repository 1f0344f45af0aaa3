/*
 * Sets a widget's style sheet only when the text differs from the one it holds.
 */
#include "widgets/StyleSheet.h"

#include <QWidget>

namespace corvane {

void keepStyleSheet(QWidget& widget, const QString& sheet) {
    if (widget.styleSheet() != sheet) {
        widget.setStyleSheet(sheet);
    }
}

}  // namespace corvane
