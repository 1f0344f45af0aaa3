// A real main window on the offscreen platform, with a temporary data folder, a clock the test
// moves, and message boxes and file dialogs that answer from a script.
#pragma once
#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Prompter.h"
#include "mainwindow/TForm1.h"
#include "TargetTable.h"

#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace corvane::test {

class ScriptedPrompter final : public Prompter {
public:
    struct Shown {
        QString caption;
        QString text;
        Icon icon;
    };
    bool ask(QWidget*, const QString& caption, const QString& text, Icon icon, bool) override;
    void tell(QWidget*, const QString& caption, const QString& text, Icon icon) override;
    bool askRetry(QWidget*, const QString& caption, const QString& text) override;
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override;
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override;

    std::deque<bool> answers;      // next answers to questions (true when empty)
    std::deque<QString> fileNames; // next file dialog results (empty = cancelled)
    // Retry/Cancel questions: each answer runs `beforeRetry` first when it is Retry (Cancel when empty).
    std::deque<bool> retryAnswers;
    std::function<void()> beforeRetry;
    std::vector<Shown> retries;
    std::vector<Shown> asked;
    std::vector<Shown> told;
};

struct ManualClock {
    QDateTime now = QDateTime(QDate(2026, 3, 7), QTime(10, 0, 0));
    void advance(int seconds) { now = now.addSecs(seconds); }
};

// Path of a recorded public log in tests/data/ais/logs.
QString recordedLog(const char* relative);

// A sentence with its checksum.
std::string nmea(const std::string& body);

// One field of an AIS message: the low `width` bits of `value`, most significant first.
struct AisField {
    std::int64_t value;
    int width;
};
// An AIS message built from its fields, armoured into a one-part "!AIVDM" (or "!AIVDO") sentence
// on channel A, with its checksum. The fields must fill whole six-bit characters.
std::string aisSentence(std::initializer_list<AisField> fields, const char* formatter = "VDM");

// An RMC fix at a position in decimal degrees, with its checksum.
std::string rmcAt(double lon, double lat);
// A class A position report (SOG 10 kn, COG 90, heading 90, second 30) of `mmsi`; "VDO" makes it
// the own station's report.
std::string positionReport(std::uint32_t mmsi, double lon, double lat, const char* formatter = "VDM");

// The slot of an MMSI among the targets (1 .. count - 1), or -1.
int slotOf(const TargetTable& table, std::uint32_t mmsi);

class ViewerWindow {
public:
    explicit ViewerWindow(const QString& dataDir = QString(), const QString& programDir = QString(),
                          const QString& aisPort = QString());
    ~ViewerWindow();

    TForm1& w() { return *window_; }
    ScriptedPrompter& prompter() { return prompter_; }
    // Documents the window asked the system to open, and whether the system manages to.
    std::vector<QUrl>& openedUrls() { return openedUrls_; }
    void setOpenUrlSucceeds(bool ok) { openUrlSucceeds_ = ok; }
    ManualClock& clock() { return clock_; }
    QString dataDir() const { return dataDir_; }

    // Feeds sentences through processLine (CR LF added where missing), then refreshes the views.
    void feed(const std::string& lines);
    // Replays a whole file through the replay timer, then refreshes the views.
    void replayAll(const QString& path);
    // The grid row of an MMSI, or -1.
    int rowOf(std::uint32_t mmsi);
    QString cell(std::uint32_t mmsi, int column);
    // Closes the window, answering the exit question with OK.
    void close();

private:
    QTemporaryDir tmp_;
    QString dataDir_;
    ScriptedPrompter prompter_;
    ManualClock clock_;
    std::vector<QUrl> openedUrls_;
    bool openUrlSucceeds_ = true;
    std::unique_ptr<TForm1> window_;
};

}  // namespace corvane::test
