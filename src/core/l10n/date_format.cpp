#include "core/l10n/date_format.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace tandiq {
namespace {

QString toQString(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// ICU 72 writes U+202F (narrow no-break space) before AM/PM and U+2009 (thin
// space) in some ranges; the screens show plain blanks.
QString normaliseSpaces(QString text) {
    text.replace(QChar(0x202F), QChar(' '));
    text.replace(QChar(0x2009), QChar(' '));
    text.replace(QChar(0x00A0), QChar(' '));
    return text;
}

// One formatter per skeleton, built on first use. The formatters are used on
// the event loop only, but the lazy construction is guarded anyway.
class SkeletonFormatter {
public:
    explicit SkeletonFormatter(const char* skeleton) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale locale("en", "US");
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(locale, status));
        if (U_FAILURE(status)) {
            return;
        }
        const icu::UnicodeString pattern =
            generator->getBestPattern(icu::UnicodeString(skeleton), status);
        if (U_FAILURE(status)) {
            return;
        }
        auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
        if (U_FAILURE(status)) {
            return;
        }
        // The caller's wall-clock fields are passed as if they were UTC.
        format->adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
        format_ = std::move(format);
    }

    QString format(const QDateTime& moment) const {
        if (!format_) {
            return {};
        }
        const QDateTime wallClock(moment.date(), moment.time(), Qt::UTC);
        icu::UnicodeString text;
        format_->format(static_cast<UDate>(wallClock.toMSecsSinceEpoch()), text);
        return normaliseSpaces(toQString(text));
    }

private:
    std::unique_ptr<icu::SimpleDateFormat> format_;
};

const SkeletonFormatter& formatterFor(const char* skeleton) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<SkeletonFormatter>> formatters;
    std::lock_guard lock(mutex);
    auto& slot = formatters[skeleton];
    if (!slot) {
        slot = std::make_unique<SkeletonFormatter>(skeleton);
    }
    return *slot;
}

}  // namespace

QString formatDate(const QDateTime& moment, DateForm form) {
    if (!moment.isValid()) {
        return {};
    }
    switch (form) {
        case DateForm::yMMMd:
            return formatterFor("yMMMd").format(moment);
        case DateForm::yMMMEd:
            return formatterFor("yMMMEd").format(moment);
        case DateForm::yMMMdWithTime:
            return formatterFor("yMMMd").format(moment) + QChar(' ') +
                   formatterFor("jm").format(moment);
        case DateForm::yMMMEdWithTime:
            return formatterFor("yMMMEd").format(moment) + QChar(' ') +
                   formatterFor("jm").format(moment);
    }
    return {};
}

}  // namespace tandiq
