// Drop counts from the kernel's socket tables (Linux); elsewhere the count is not known.
#include "UdpDrops.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#ifdef Q_OS_LINUX
#include <sys/stat.h>
#endif

namespace corvane {

std::optional<quint64> udpSocketDrops(qintptr socketDescriptor) {
#ifdef Q_OS_LINUX
    struct stat st {};
    if (socketDescriptor < 0 || ::fstat(static_cast<int>(socketDescriptor), &st) != 0) {
        return std::nullopt;
    }
    const QByteArray inode = QByteArray::number(static_cast<qulonglong>(st.st_ino));
    for (const char* table : {"/proc/net/udp", "/proc/net/udp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        // "sl local rem st tx:rx tr:when retrnsmt uid timeout inode ref pointer drops"; a line
        // per socket, at most a few thousand on a busy machine.
        file.readLine(4096);  // the heading
        for (int n = 0; n < 100000 && !file.atEnd(); ++n) {
            const QList<QByteArray> fields = file.readLine(4096).simplified().split(' ');
            if (fields.size() >= 13 && fields[9] == inode) {
                bool ok = false;
                const quint64 drops = fields[12].toULongLong(&ok);
                return ok ? std::optional<quint64>(drops) : std::nullopt;
            }
        }
    }
    return std::nullopt;
#else
    Q_UNUSED(socketDescriptor);
    return std::nullopt;
#endif
}

}  // namespace corvane
