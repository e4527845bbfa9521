#include "core/l10n/number_format.h"

#include <charconv>
#include <cmath>
#include <string>

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

namespace tandiq {

QString formatGroupedInteger(qint64 value, const QString& localeName) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(localeName.toUtf8().constData());
    const icu::UnicodeString text =
        icu::number::NumberFormatter::withLocale(locale).formatInt(value, status).toString(status);
    if (U_FAILURE(status)) {
        // Plain digits are still a correct number when ICU has no data.
        return QString::number(value);
    }
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

QString oneDecimal(double value) {
    if (!std::isfinite(value)) {
        return QString::number(value);
    }
    // The shortest decimal text that reads back as this double: the value the
    // user would write, so 7.35 rounds up although its binary neighbour is below.
    char buffer[400];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    std::string digits(buffer, written.ptr);
    const std::size_t point = digits.find('.');
    std::string whole = point == std::string::npos ? digits : digits.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
    fraction.resize(std::max<std::size_t>(fraction.size(), 2), '0');
    std::string kept = whole + fraction.substr(0, 1);
    if (fraction[1] >= '5') {
        // Carry the rounding up through the kept digits.
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[i] == '9') {
            kept[i] = '0';
            --i;
        }
        if (i < 0) {
            kept.insert(kept.begin(), '1');
        } else {
            ++kept[i];
        }
    }
    std::string text = kept.substr(0, kept.size() - 1) + "." + kept.substr(kept.size() - 1);
    if (std::signbit(value) && text != "0.0") {
        text.insert(text.begin(), '-');
    }
    return QString::fromStdString(text);
}

QString averageText(const std::optional<double>& average) {
    return average ? oneDecimal(*average) : QStringLiteral("\u2014");
}

}  // namespace tandiq
