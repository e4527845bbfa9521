#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QQuickWindow>
#include <cstdio>

namespace tandiq::bench {

// The resident memory of this process in KiB (VmRSS), 0 when unknown.
inline long residentKib() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    return 0;
}

// On the window's first frame, prints the resident memory (KiB) on a line of
// its own and ends the program: the benchmark times the process from its
// start to that line.
inline void reportFirstFrame(QQuickWindow& window) {
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [] {
            std::printf("%ld\n", residentKib());
            std::fflush(stdout);
            QCoreApplication::exit(0);
        },
        Qt::SingleShotConnection);
}

}  // namespace tandiq::bench
