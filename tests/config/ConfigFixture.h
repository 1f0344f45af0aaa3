// The configuration program's context against the transponder simulator on a pseudo-terminal.
#pragma once
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "ConfigCore.h"
#include "EventWait.h"
#include "Prompter.h"
#include "SimHarness.h"

namespace corvane::test {

// Answers every question with `answer` and keeps what was asked and told.
class FakePrompter final : public Prompter {
public:
    struct Told {
        QString caption, text;
    };
    bool answer = true;
    std::vector<QString> asked;
    std::vector<Told> told;
    bool ask(QWidget*, const QString&, const QString& text, Icon, bool) override {
        asked.push_back(text);
        return answer;
    }
    void tell(QWidget*, const QString& caption, const QString& text, Icon) override { told.push_back({caption, text}); }
    std::vector<QString> retried;  // Retry/Cancel questions, answered Cancel
    bool askRetry(QWidget*, const QString&, const QString& text) override {
        retried.push_back(text);
        return false;
    }
    QString filePath;  // what the file dialogs answer
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return filePath; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override { return filePath; }
    // The save dialog's filter entry answered as chosen: the first entry starting with `filter`
    // ("PDF"); empty: the entry the name's extension matches, as a dialog-less prompter does.
    QString filter;
    SaveChoice saveFileChoice(QWidget* parent, const QString& caption, const QString& dir, const QString& filters,
                              const QString& suffix) override {
        if (filter.isEmpty()) return Prompter::saveFileChoice(parent, caption, dir, filters, suffix);
        for (const QString& e : filters.split(QStringLiteral(";;"))) {
            if (e.startsWith(filter)) return {filePath, e};
        }
        return {filePath, QString()};
    }
    [[nodiscard]] bool wasTold(const QString& caption, const QString& text) const {
        for (const Told& t : told) {
            if (t.caption == caption && t.text == text) return true;
        }
        return false;
    }
};

// The simulator with a state file in a folder of its own, and a context that finds it.
struct DeviceRig {
    // The simulator sends no own reports and no GPS unless `extra` holds "--own-and-gps" (taken
    // out here), so that replies are all a test sees.
    explicit DeviceRig(int baud, const QString& stateText = {}, const QStringList& extra = {}) {
        statePath = dir.filePath(QStringLiteral("sim.state"));
        if (!stateText.isEmpty()) {
            QFile f(statePath);
            if (f.open(QIODevice::WriteOnly)) f.write(stateText.toUtf8());
        }
        startSimulator(baud, extra);
        core.lister = [] { return SerialPortLists{}; };
        core.pause = [](int) {};
        core.setTimerIntervals(150, 40, 20);
        core.extraPorts = {sim->address};
        core.EnumeratePorts();
    }
    void startSimulator(int baud, const QStringList& extra = {}) {
        sim.reset();
        QStringList options{QStringLiteral("--baud"), QString::number(baud), QStringLiteral("--state"), statePath};
        QStringList rest = extra;
        if (rest.removeAll(QStringLiteral("--own-and-gps")) == 0) options << QStringLiteral("--no-own") << QStringLiteral("--no-gps");
        sim = std::make_unique<SimProcess>(options + rest);
    }
    bool connectManual(int baud) {
        core.mode = config::ConnectionMode::Manual;
        core.manualPort = sim->address;
        core.manualBaudIndex = indexOf(baud);
        core.OpenPortClick();
        return waitFor([this] { return core.isConnected(); }, 90000);
    }
    // Read Device, until every page has answered and the report countdown has run out.
    bool readDevice() {
        int baudReplies = 0;
        std::vector<int> seen;
        const auto c = QObject::connect(&core, &config::ConfigCore::pageUpdated, [&](int p) {
            seen.push_back(p);
            if (p == static_cast<int>(config::Page::BaudRate)) ++baudReplies;
        });
        bool reported = false;
        const auto r = QObject::connect(&core, &config::ConfigCore::reportDue, [&] { reported = true; });
        core.SpeedButtonReloadClick();
        const bool ok = waitFor([&] {
            for (int p = 0; p < 6; ++p) {
                if (std::find(seen.begin(), seen.end(), p) == seen.end()) return false;
            }
            return baudReplies >= 8 && reported;
        }, 20000);
        QObject::disconnect(c);
        QObject::disconnect(r);
        return ok;
    }
    // A key of the simulator's state file ("tcpa_limit = 10" gives "10").
    QString state(const QString& key) const { return stateOf(statePath, key); }
    static QString stateOf(const QString& path, const QString& key) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        QStringList values;
        for (const QString& l : lines) {
            const auto eq = l.indexOf(QLatin1Char('='));
            if (eq > 0 && l.left(eq).trimmed() == key) values << l.mid(eq + 1).trimmed();
        }
        return values.join(QLatin1Char('|'));
    }
    static int indexOf(int baud) {
        const auto it = std::find(config::kBaudTable.begin(), config::kBaudTable.end(), baud);
        return it == config::kBaudTable.end() ? 5 : static_cast<int>(it - config::kBaudTable.begin());
    }

    QTemporaryDir dir;
    QString statePath;
    std::unique_ptr<SimProcess> sim;
    FakePrompter prompter;
    config::ConfigTexts texts;
    config::ConfigCore core{prompter, texts};
};

}  // namespace corvane::test
