#pragma once

#include <QHostAddress>
#include <QString>
#include <QTcpServer>

namespace tandiq::test {

// An http address on loopback where nothing listens: a port the system has
// just given out and taken back. Empty when no port could be had.
inline QString addressWhereNothingListens() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost)) {
        return {};
    }
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

}  // namespace tandiq::test
