// Reading a transponder's configuration into a file and writing a file to a transponder, without
// windows: for installers' scripts, and the same steps the windows take.
#pragma once
#include <QString>

#include <functional>
#include <vector>

#include "ConfigFile.h"

namespace corvane::config {

class ConfigCore;

// Connects in manual mode on `port` at `baud` and waits for the device-data block. False with
// `error` set when the port cannot be opened or the device does not answer.
bool connectForJob(ConfigCore& core, const QString& port, int baud, QString& error);
// Runs the event loop until `done` holds or `limitMs` passes; true when it holds.
bool runUntil(const std::function<bool()>& done, int limitMs);
// Asks for every page and waits until each has answered (the lists may be empty). False with
// `error` naming the pages that did not answer.
bool readAllPages(ConfigCore& core, QString& error);
// The English name of a page ("SHIP DATA").
QString pageTitle(Page page);
// Writes the pages whose values differ from what the device replied, the baud rates last, and
// reads each back. False with `error` naming every setting that did not read back as written
// (or the page whose write failed). With `reconnect` the link that the baud rates end is opened
// again at the new USB rate to read them back; without, they are left for the user to verify.
bool writeChangedPages(ConfigCore& core, const ConfigPages& next, QString& error, bool reconnect = false);

struct CommandLineJob {
    enum class Kind { Read, Write } kind = Kind::Read;
    QString file;
    QString port;
    int baud = 38400;
    // Where --write keeps the device's configuration as read before its first write.
    QString backupFolder;
};
// Runs the job; the exit code (0 done, 1 failed) and its messages on standard output and error.
int runCommandLine(const CommandLineJob& job, ConfigCore& core);

}  // namespace corvane::config
