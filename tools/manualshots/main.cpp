// corvane-manualshots: the pictures of the user manual. The real main window runs the
// simulator's harbour approach on a simulated clock (the same seed every time, so the pictures
// only change when the program does) and its windows are grabbed in English, Traditional and
// Simplified Chinese.
//
//   corvane-manualshots PROGRAM_DIR OUT_DIR
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>
#include <memory>
#include <string>

#include "Prompter.h"
#include "Scenario.h"
#include "SimTraffic.h"
#include "chart/ChartPage.h"
#include "gps/TfrmGpsStatus.h"
#include "help/UserManual.h"
#include "mainwindow/TForm1.h"
#include "mainwindow/ViewerOptions.h"

namespace {

// No boxes: every question is answered OK, every file dialog cancelled.
class QuietPrompter final : public corvane::Prompter {
public:
    bool ask(QWidget*, const QString&, const QString&, Icon, bool) override { return true; }
    void tell(QWidget*, const QString&, const QString& text, Icon) override {
        std::fprintf(stderr, "manualshots: the viewer said: %s\n", qPrintable(text));
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override { return {}; }
};

// Pictures at most 800 pixels wide, in 256 colours: small enough to keep in the source tree.
bool save(QWidget* w, const QString& file) {
    QImage image = w->grab().toImage();
    if (image.width() > 800) image = image.scaledToWidth(800, Qt::SmoothTransformation);
    image = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    if (!image.save(file, "PNG", 0)) {
        std::fprintf(stderr, "manualshots: cannot write %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

struct Run {
    QDateTime now = QDateTime(QDate(2026, 3, 7), QTime(10, 0, 0), Qt::UTC);
    corvane::sim::TransponderConfig config;
    corvane::sim::SentenceIo io;
    std::unique_ptr<corvane::sim::Scenario> scenario;
    std::unique_ptr<corvane::sim::SimTraffic> traffic;
    std::unique_ptr<corvane::sim::SimulatedRun> run;
    int second = 0;

    Run() {
        scenario = corvane::sim::Scenario::make("elbe", 1, config.mmsi);
        traffic = std::make_unique<corvane::sim::SimTraffic>(config, io, corvane::sim::OwnShip{},
                                                             corvane::sim::TrafficOptions{});
        traffic->setScenario(scenario.get(), 1.0);
        run = std::make_unique<corvane::sim::SimulatedRun>(*traffic, now.toSecsSinceEpoch());
    }

    // Second by second up to `until` seconds of scenario time, as the transponder sends it.
    void to(corvane::TForm1& w, int until) {
        for (; second < until; ++second) {
            for (const std::string& line : run->until((second + 1) * 1000LL)) w.processLine(line, true);
            now = now.addSecs(1);
            w.flushViews();
            w.Timer1Timer();
        }
        QApplication::processEvents();
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: corvane-manualshots PROGRAM_DIR OUT_DIR\n");
        return 2;
    }
    const QString programDir = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "manualshots: cannot make %s\n", argv[2]);
        return 1;
    }
    bool ok = true;
    const char* languages[3] = {"en", "tw", "cn"};
    for (int language = 0; language < 3; ++language) {
        QTemporaryDir data;
        QuietPrompter prompter;
        Run run;
        corvane::ViewerOptions o;
        o.programDir = programDir;
        o.dataDir = data.path();
        o.prompter = &prompter;
        o.clock = [&run] { return run.now; };
        o.startTimers = false;
        o.showWizard = false;
        o.openUrl = [](const QUrl&) { return false; };
        corvane::TForm1 w(o);
        w.resize(1200, 760);
        w.show();
        w.ApplyLanguage(language);
        // the harbour approach at 3 nm between range rings, as an operator in the fairway keeps it
        for (int step = 0; w.chartPage() != nullptr && w.chartPage()->scaleLevel(8) < 8 && step < 15; ++step)
            w.chartPage()->zoomIn();
        const QString suffix = QStringLiteral("-") + QString::fromLatin1(languages[language]) + QStringLiteral(".png");
        // four minutes in: the names are in and the crossing coaster is marked dangerous
        run.to(w, 240);
        ok = save(&w, out + QStringLiteral("/main-window") + suffix) && ok;
        if (language != 0) continue;
        w.spbAlphaViewClick();
        QApplication::processEvents();
        ok = save(&w, out + QStringLiteral("/ship-grid") + suffix) && ok;
        w.mnuGpsSatelliteSignalsClick();
        QApplication::processEvents();
        ok = save(w.gpsStatusWindow(), out + QStringLiteral("/gps-view") + suffix) && ok;
        w.gpsStatusWindow()->close();
        w.mnuUserManualClick();
        QApplication::processEvents();
        if (auto* help = w.findChild<corvane::ManualWindow*>()) {
            help->resize(900, 600);
            help->showSection(QStringLiteral("Alarms and how to acknowledge them"));
            QApplication::processEvents();
            ok = save(help, out + QStringLiteral("/help-window") + suffix) && ok;
            help->close();
        }
        w.close();
    }
    return ok ? 0 : 1;
}
