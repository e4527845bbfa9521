#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <functional>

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

inline void printLine(const char* what) {
    std::printf("%s %ld\n", what, residentKib());
    std::fflush(stdout);
}

// Prints one line per milestone, each with the resident memory (KiB) then;
// the benchmark times the process from its start to each line:
// "frame" on the window's first rendered frame, "page" on the first frame
// once `pageMade` holds (the page exists), and "settled" a second later,
// after which the program ends unless started with "--stay" (it then runs
// until it is stopped, for measurements of the idle program).
inline void reportStartup(QQuickWindow& window, std::function<bool()> pageMade) {
    const bool stay = QCoreApplication::arguments().contains(QStringLiteral("--stay"));
    auto framed = std::make_shared<bool>(false);
    auto paged = std::make_shared<bool>(false);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window,
                     [framed, paged, stay, pageMade = std::move(pageMade)] {
                         if (!*framed) {
                             *framed = true;
                             printLine("frame");
                         }
                         if (!*paged && pageMade()) {
                             *paged = true;
                             printLine("page");
                             QTimer::singleShot(1000, [stay] {
                                 printLine("settled");
                                 if (!stay) {
                                     QCoreApplication::exit(0);
                                 }
                             });
                         }
                     });
}

}  // namespace tandiq::bench
