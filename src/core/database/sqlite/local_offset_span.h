#pragma once

#include <QDateTime>
#include <QTimeZone>

namespace tandiq {

// The system zone's offset from UTC with the span of instants it holds for
// (between two of the zone's changes). Converting many nearby times through
// it asks the zone once per span: Qt's own local-time conversion goes through
// the C library, which with TZ unset reads /etc/localtime again every time.
class LocalOffsetSpan {
public:
    // False without a usable system zone; then nothing here means anything.
    bool isValid() const { return zone_.isValid(); }

    // The offset in force at `utc` (seconds since the epoch).
    int offsetAt(qint64 utc) {
        if (!contains(utc)) {
            refill(utc);
        }
        return offset_;
    }

    // The offset of the span last read (0 before the first read).
    int offset() const { return offset_; }

    bool contains(qint64 utc) const { return utc >= from_ && utc < to_; }

private:
    static constexpr qint64 kForever = qint64(1) << 53;

    void refill(qint64 utc) {
        const QDateTime at = QDateTime::fromSecsSinceEpoch(utc, Qt::UTC);
        offset_ = zone_.offsetFromUtc(at);
        const QTimeZone::OffsetData before = zone_.previousTransition(at.addSecs(1));
        const QTimeZone::OffsetData after = zone_.nextTransition(at);
        from_ = before.atUtc.isValid() ? before.atUtc.toSecsSinceEpoch() : -kForever;
        to_ = after.atUtc.isValid() ? after.atUtc.toSecsSinceEpoch() : kForever;
    }

    const QTimeZone zone_ = QTimeZone::systemTimeZone();
    int offset_ = 0;
    qint64 from_ = 0;  // an empty span until the first read
    qint64 to_ = 0;
};

}  // namespace tandiq
