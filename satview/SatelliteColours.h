// The colours of the sky plot and the signal bars: the viewer takes them from its display palette,
// the configuration program uses fixed ones.
#pragma once
#include <QColor>

namespace corvane {

struct SatelliteColours {
    QColor face;          // background fill
    QColor rings;         // range circles
    QColor cross;         // north-south and east-west lines
    QColor letterBox;     // fill of the compass letter boxes
    QColor letterPen;     // outline of the letter boxes
    QColor letterText;
    QColor used;          // disc and bar of a satellite used in the fix
    QColor unused;
    QColor outline;       // disc outline

    // The configuration program's fixed colours: white circles and cross, grey letter boxes with a
    // black pen, green used and blue unused discs with a silver outline.
    static SatelliteColours config();
};

// `colour` when it stands out from `face` by brightness, else a grey that does.
QColor visibleOn(const QColor& colour, const QColor& face);

}  // namespace corvane
