#pragma once

#include <QString>
#include <array>
#include <cstddef>

namespace tandiq {

// New row uids: 32 lowercase hexadecimal digits from 16 random bytes of the
// system's generator. The bytes are drawn many uids at a time, so a batch of
// rows does not ask the kernel once per row.
class RowUids {
public:
    QString next();

private:
    static constexpr std::size_t kUidBytes = 16;
    static constexpr std::size_t kUidsPerDraw = 64;

    std::array<quint32, kUidBytes * kUidsPerDraw / sizeof(quint32)> pool_{};
    // Bytes of the pool already handed out; a full pool is drawn again.
    std::size_t used_ = sizeof(pool_);
};

}  // namespace tandiq
