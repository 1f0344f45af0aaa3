// The test window and its scripted dialogs.
#include "ViewerFixture.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <vector>

#include "list/ShipGridModel.h"
#include "TargetTable.h"

namespace corvane::test {

// Logs the question before taking the front scripted answer, so asked also grows when the queue is
// exhausted and the default answer is given.
bool ScriptedPrompter::ask(QWidget*, const QString& caption, const QString& text, Icon icon, bool) {
    asked.push_back({caption, text, icon});
    if (answers.empty()) {
        return true;
    }
    const bool a = answers.front();
    answers.pop_front();
    return a;
}

void ScriptedPrompter::tell(QWidget*, const QString& caption, const QString& text, Icon icon) {
    told.push_back({caption, text, icon});
}

// Logged with Icon::Error whatever the caller passed. beforeRetry runs before Retry is returned,
// so a test can change the situation (for instance free a file) before the window repeats its
// operation.
bool ScriptedPrompter::askRetry(QWidget*, const QString& caption, const QString& text) {
    retries.push_back({caption, text, Icon::Error});
    if (retryAnswers.empty()) {
        return false;
    }
    const bool retry = retryAnswers.front();
    retryAnswers.pop_front();
    if (retry && beforeRetry) {
        beforeRetry();
    }
    return retry;
}

// Open and save dialogs both draw from the one fileNames queue, in call order.
QString ScriptedPrompter::openFileName(QWidget*, const QString&, const QString&, const QString&) {
    if (fileNames.empty()) {
        return {};
    }
    QString f = fileNames.front();
    fileNames.pop_front();
    return f;
}

// Forwards to openFileName, so the suggested name is ignored and a save consumes the next scripted
// name just as an open does.
QString ScriptedPrompter::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                       const QString& filter, const QString&) {
    return openFileName(parent, caption, dir, filter);
}

// CORVANE_AIS_LOGS_DIR must be a string literal, since it is joined to "/" by literal
// concatenation.
QString recordedLog(const char* relative) {
    return QStringLiteral(CORVANE_AIS_LOGS_DIR "/") + QString::fromLatin1(relative);
}

// XORs every byte after the first, which leaves out the leading '!' or '$', and appends '*' with
// two upper-case hex digits; for the body "!A" the sum is 0x41, giving "!A*41".
std::string nmea(const std::string& body) {
    unsigned char x = 0;
    for (std::size_t i = 1; i < body.size(); ++i) {
        x ^= static_cast<unsigned char>(body[i]);
    }
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X", x);
    return body + tail;
}

std::string aisSentence(std::initializer_list<AisField> fields, const char* formatter) {
    std::vector<bool> bits;
    for (const AisField& f : fields) {
        for (int i = f.width - 1; i >= 0; --i) {
            // Bits above the value's own 64 repeat its sign (wide fields such as a blank name).
            bits.push_back(i > 62 ? f.value < 0 : ((f.value >> i) & 1) != 0);
        }
    }
    std::string payload;
    // Only whole groups of six bits are armoured; a remainder is dropped without notice.
    for (std::size_t i = 0; i + 6 <= bits.size(); i += 6) {
        int v = 0;
        for (std::size_t j = 0; j < 6; ++j) {
            v = (v << 1) | (bits[i + j] ? 1 : 0);
        }
        // Values 0 to 39 map to '0' to 'W', and 40 to 63 skip eight codes to land on '`' to 'w';
        // so 1 gives '1' and 40 gives '`'.
        payload += static_cast<char>(v < 40 ? v + 48 : v + 56);
    }
    return nmea(std::string("!AI") + formatter + ",1,1,,A," + payload + ",0");
}

// Writes whole degrees followed by minutes with five decimals: latitude 25.5 becomes
// "2530.00000,N" and longitude -121.25 becomes "12115.00000,W". Time, date and speed are fixed.
std::string rmcAt(double lon, double lat) {
    char body[128];
    const double alat = std::abs(lat);
    const double alon = std::abs(lon);
    std::snprintf(body, sizeof body, "GPRMC,101500.00,A,%02d%08.5f,%c,%03d%08.5f,%c,0.0,,070326,,,A",
                  static_cast<int>(alat), (alat - std::floor(alat)) * 60, lat < 0 ? 'S' : 'N', static_cast<int>(alon),
                  (alon - std::floor(alon)) * 60, lon < 0 ? 'W' : 'E');
    unsigned sum = 0;
    for (const char* c = body; *c != 0; ++c) sum ^= static_cast<unsigned char>(*c);
    char line[160];
    std::snprintf(line, sizeof line, "$%s*%02X", body, sum);
    return line;
}

// The fields total 168 bits, exactly 28 characters. Coordinates are scaled by 600000, and a
// negative one is stored as the low 28 or 27 bits of its two's complement.
std::string positionReport(std::uint32_t mmsi, double lon, double lat, const char* formatter) {
    return aisSentence({{1, 6}, {0, 2}, {mmsi, 30}, {0, 4}, {0x80, 8}, {100, 10}, {1, 1},
                        {static_cast<std::int64_t>(std::llround(lon * 600000.0)), 28},
                        {static_cast<std::int64_t>(std::llround(lat * 600000.0)), 27},
                        {900, 12}, {90, 9}, {30, 6}, {0, 2 + 3 + 1 + 19}},
                       formatter);
}

// Scans slots 1 to count - 1 and returns the first match; slot 0 is never searched.
int slotOf(const TargetTable& table, std::uint32_t mmsi) {
    for (std::size_t i = 1; i < table.count; ++i) {
        if (table.slots[i].mmsi == mmsi) return static_cast<int>(i);
    }
    return -1;
}

// tmp_ is declared before window_, so the temporary folder is removed only after the window is
// destroyed.
ViewerWindow::ViewerWindow(const QString& dataDir, const QString& programDir, const QString& aisPort) {
    dataDir_ = dataDir.isEmpty() ? tmp_.path() : dataDir;
    ViewerOptions o;
    o.dataDir = dataDir_;
    // The language files lie beside the built program.
    o.programDir = programDir.isEmpty() ? QStringLiteral(CORVANE_BINARY_DIR "/viewer") : programDir;
    o.prompter = &prompter_;
    // Captures this, so moving clock_.now through clock() changes the time the window reads on its
    // next call.
    o.clock = [this] { return clock_.now; };
    o.startTimers = false;
    o.openUrl = [this](const QUrl& url) {
        openedUrls_.push_back(url);
        return openUrlSucceeds_;
    };
    o.aisPort = aisPort;
    window_ = std::make_unique<TForm1>(o);
    window_->show();
    QCoreApplication::processEvents();
}

// Closes only a window still on screen, so a test that already called close() meets no second exit
// question.
ViewerWindow::~ViewerWindow() {
    if (window_ && window_->isVisible()) {
        close();
    }
}

// Strips a trailing '\r' before adding CR LF, so "A\nB" and "A\r\nB\r\n" feed the same two lines;
// a final newline adds no empty line, but a blank line in the middle is fed as a bare CR LF.
void ViewerWindow::feed(const std::string& lines) {
    std::size_t start = 0;
    while (start < lines.size()) {
        auto end = lines.find('\n', start);
        if (end == std::string::npos) {
            end = lines.size();
        }
        std::string line = lines.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        line += "\r\n";
        window_->processLine(line, true);
    }
    window_->flushViews();
}

void ViewerWindow::replayAll(const QString& path) {
    if (!window_->startReplay(path)) {
        return;
    }
    // The guard ends the loop after 999999 ticks, so a replay whose state never leaves 2 cannot
    // hang the test.
    int guard = 0;
    while (window_->replayPlayState() == 2 && ++guard < 1000000) {
        window_->TimerPlayLogTimer();
    }
    window_->flushViews();
}

int ViewerWindow::rowOf(std::uint32_t mmsi) {
    // The grid shows an MMSI as nine digits with leading zeros, so 12 is matched as "000000012".
    const QString text = QString::asprintf("%09u", mmsi);
    for (int r = 0; r < window_->grid().rows(); ++r) {
        if (window_->grid().cell(r, colMmsi) == text) {
            return r;
        }
    }
    return -1;
}

QString ViewerWindow::cell(std::uint32_t mmsi, int column) {
    const int r = rowOf(mmsi);
    return r < 0 ? QStringLiteral("<no row>") : window_->grid().cell(r, column);
}

void ViewerWindow::close() {
    // Pushed to the front so the exit question takes this answer ahead of any answers the test
    // left queued.
    prompter_.answers.push_front(true);
    window_->close();
    QCoreApplication::processEvents();
}

}  // namespace corvane::test
