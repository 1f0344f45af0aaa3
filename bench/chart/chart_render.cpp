// corvane-chart-render: renders one view of the chart to a PNG, to look at the chart by eye.
//   corvane-chart-render PROGRAM_FOLDER LON LAT LEVEL WIDTH HEIGHT OUT.png [LANGUAGE]
#include "chart/TPaintChart.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    // Seven arguments are required after the program name; the language is the only optional one.
    if (argc < 8) {
        std::fprintf(stderr, "usage: %s PROGRAM_FOLDER LON LAT LEVEL WIDTH HEIGHT OUT.png [LANGUAGE]\n", argv[0]);
        return 2;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    corvane::DisplayPalette palette;
    // The chart takes its colours from the application's palette.
    palette.ApplyPalette(QGuiApplication::palette());
    corvane::TPaintChart chart(palette, QString::fromLocal8Bit(argv[1]));
    // atof and atoi give 0 for text that is not a number, so a mistyped argument renders at 0
    // rather than failing.
    const double lon = std::atof(argv[2]);
    const double lat = std::atof(argv[3]);
    const int w = std::atoi(argv[5]);
    const int h = std::atoi(argv[6]);
    chart.SetViewSize(w, h);
    chart.SetScaleLevel(std::atoi(argv[4]));
    chart.SetCentre(lon, lat);
    // The own ship is placed at the view centre with a fixed heading of 45.
    chart.SetOwnShip(lon, lat, 45);
    if (argc > 8) chart.seaChart().SetLanguage(std::atoi(argv[8]));
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    chart.Paint(p, img.size());
    p.end();
    const auto& st = chart.seaChart().lastRedraw();
    // The statistics come from the sea chart redraw done during the paint above.
    std::printf("%s: cells %d polygons %d points %lld damaged %d names %d/%d\n",
                qPrintable(st.coastlineFile), st.cells, st.polygons, st.points, st.damaged ? 1 : 0, st.geoShown,
                st.geoItems);
    // Exit code 0 means the PNG was written, 1 that saving failed and 2 that the usage was wrong.
    return img.save(QString::fromLocal8Bit(argv[7])) ? 0 : 1;
}
