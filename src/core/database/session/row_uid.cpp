/*
 * Puts a time and random bytes into 16 bytes and writes them as hexadecimal.
 */
#include "core/database/session/row_uid.h"

#include <QByteArray>
#include <QDateTime>
#include <QRandomGenerator>
#include <QtEndian>
#include <array>
#include <cstring>

namespace tandiq {

QString newRowUid() {
    std::array<uchar, 16> bytes{};
    // The shift leaves the low 48 bits of the time in bytes 0 to 5; big-endian order makes later
    // texts sort later.
    qToBigEndian(static_cast<quint64>(QDateTime::currentMSecsSinceEpoch()) << 16, bytes.data());
    std::array<quint32, 3> random{};
    QRandomGenerator::system()->fillRange(random.data(), random.size());
    std::memcpy(bytes.data() + 6, random.data(), bytes.size() - 6);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), bytes.size()).toHex());
}

}  // namespace tandiq
