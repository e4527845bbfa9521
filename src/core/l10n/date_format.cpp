/*
 * Formats dates with ICU from skeletons, which name the wanted fields and leave their order and
 * punctuation to the locale. formatDate picks the skeletons for a form, formatterFor finds or
 * builds the cached formatter, and its format method renders the moment's own clock time. An
 * invalid date or an ICU failure during set-up gives an empty string.
 */
#include "core/l10n/date_format.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace tandiq {
namespace {

// Both sides hold UTF-16, so the units are copied as they are. The length is passed because
// getBuffer does not promise a terminating null.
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
    // Any ICU failure returns early and leaves format_ null, so format gives empty text. The
    // failed object stays in the cache and is not retried.
    SkeletonFormatter(const char* skeleton, const std::string& localeName) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale locale(localeName.c_str());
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
        // Relabels the local fields as UTC without converting them: 14:05 at +02:00 becomes 14:05
        // UTC, which the UTC formatter prints as 2:05 PM in en_US.
        const QDateTime wallClock(moment.date(), moment.time(), Qt::UTC);
        icu::UnicodeString text;
        format_->format(static_cast<UDate>(wallClock.toMSecsSinceEpoch()), text);
        return normaliseSpaces(toQString(text));
    }

private:
    std::unique_ptr<icu::SimpleDateFormat> format_;
};

const SkeletonFormatter& formatterFor(const char* skeleton, const std::string& localeName) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, std::string>, std::unique_ptr<SkeletonFormatter>>
        formatters;
    std::lock_guard lock(mutex);
    // A new key gets a null slot, filled just below. Entries are never removed and each formatter
    // sits on the heap, so the returned reference stays valid after the lock is released.
    auto& slot = formatters[{localeName, skeleton}];
    if (!slot) {
        slot = std::make_unique<SkeletonFormatter>(skeleton, localeName);
    }
    return *slot;
}

}  // namespace

QString formatDate(const QDateTime& moment, DateForm form) {
    return formatDate(moment, form, QStringLiteral("en_US"));
}

QString formatDate(const QDateTime& moment, DateForm form, const QString& localeName) {
    if (!moment.isValid()) {
        return {};
    }
    const std::string locale = localeName.toStdString();
    const auto in = [&locale](const char* skeleton) -> const SkeletonFormatter& {
        return formatterFor(skeleton, locale);
    };
    switch (form) {
        case DateForm::yMMMd:
            return in("yMMMd").format(moment);
        case DateForm::yMMMEd:
            return in("yMMMEd").format(moment);
        case DateForm::yMMMdWithTime:
            // Date and time are formatted apart and joined by one blank; a combined skeleton would
            // bring in the locale's own joining text. "j" takes the locale's usual hour cycle:
            // 2:05 PM in en_US, 14:05 in de_DE.
            return in("yMMMd").format(moment) + QChar(' ') + in("jm").format(moment);
        case DateForm::yMMMEdWithTime:
            return in("yMMMEd").format(moment) + QChar(' ') + in("jm").format(moment);
    }
    // Reached only by a value outside the enumerators.
    return {};
}

}  // namespace tandiq
