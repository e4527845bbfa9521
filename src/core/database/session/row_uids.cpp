/*
 * Turns successive 16-byte slices of a random pool into hexadecimal uids, refilling the pool when
 * it is used up.
 */
#include "core/database/session/row_uids.h"

#include <QRandomGenerator>

namespace tandiq {

QString RowUids::next() {
    // The pool holds 1024 bytes, exactly 64 uids, so equality is enough; the first call also
    // draws.
    if (used_ == sizeof(pool_)) {
        QRandomGenerator::system()->fillRange(pool_.data(), pool_.size());
        used_ = 0;
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    const auto* bytes = reinterpret_cast<const unsigned char*>(pool_.data()) + used_;
    QString uid(static_cast<qsizetype>(kUidBytes * 2), Qt::Uninitialized);
    QChar* out = uid.data();
    for (std::size_t i = 0; i < kUidBytes; ++i) {
        *out++ = QLatin1Char(kDigits[bytes[i] >> 4]);
        *out++ = QLatin1Char(kDigits[bytes[i] & 0x0f]);
    }
    used_ += kUidBytes;
    return uid;
}

}  // namespace tandiq
