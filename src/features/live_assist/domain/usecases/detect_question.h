#pragma once

#include <memory>

#include "core/services/question_detector/question_detector_service.h"
#include "core/usecase/use_case.h"
#include "features/live_assist/domain/question_building.h"

namespace tandiq {

// What a heard line does to the transcript and the answer cards.
class DetectQuestion final : public UseCase<QuestionStep, HeardLine> {
public:
    explicit DetectQuestion(std::shared_ptr<QuestionDetectorService> detector)
        : detector_(std::move(detector)) {}

    QuestionStep call(HeardLine line) override { return buildQuestion(line, *detector_); }

private:
    std::shared_ptr<QuestionDetectorService> detector_;
};

}  // namespace tandiq
