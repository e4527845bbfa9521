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
    if (count == 0) {
        return std::nullopt;
    }
    return static_cast<double>(sum) / count;
}

}  // namespace tandiq
