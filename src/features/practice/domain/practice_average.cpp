/*
 * Averages the scores of a session's questions and turns an average into text with one decimal.
 * Rounding is done on decimal digits held in a string, not on the binary value.
 */
#include <charconv>
#include <cmath>
#include <string>

#include "features/practice/domain/practice_rules.h"

namespace tandiq {

std::optional<double> averageOf(const std::vector<PracticeQuestion>& questions) {
    int sum = 0;
    int count = 0;
    for (const PracticeQuestion& question : questions) {
        if (!question.skipped && question.feedback) {
            sum += question.feedback->score;
            ++count;
        }
    }
    // No scored question means no average, which keeps it apart from a mean of 0 and avoids
    // dividing by zero.
    if (count == 0) {
        return std::nullopt;
    }
    return static_cast<double>(sum) / count;
}

QString oneDecimal(double value) {
    // Infinity and NaN have no digits for the steps below to work on.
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
    // Padding to two places makes fraction[1] valid: "7" gets the fraction "00" and "7.5" gets
    // "50".
    fraction.resize(std::max<std::size_t>(fraction.size(), 2), '0');
    std::string kept = whole + fraction.substr(0, 1);
    if (fraction[1] >= '5') {
        // Carry the rounding up through the kept digits.
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[i] == '9') {
            kept[i] = '0';
            --i;
        }
        // All kept digits were nines, so the number grows by one: 9.96 keeps "99", becomes "00",
        // then "100", and is shown as "10.0".
        if (i < 0) {
            kept.insert(kept.begin(), '1');
        } else {
            ++kept[i];
        }
    }
    std::string text = kept.substr(0, kept.size() - 1) + "." + kept.substr(kept.size() - 1);
    // The sign was dropped by fabs and is put back here, except on a result of zero: -0.04 gives
    // "0.0".
    if (std::signbit(value) && text != "0.0") {
        text.insert(text.begin(), '-');
    }
    return QString::fromStdString(text);
}

QString averageText(const std::optional<double>& average) {
    return average ? oneDecimal(*average) : QStringLiteral("\u2014");
}

}  // namespace tandiq
