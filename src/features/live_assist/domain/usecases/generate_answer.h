/*
 * Bundles a question with its context into one parameter object and passes it to the repository,
 * which returns the answer as a stream. The bundle exists because call() takes a single argument;
 * its fields are moved out, so nothing is kept between calls.
 */
#pragma once

#include <memory>
#include <vector>

#include "core/usecase/use_case.h"
#include "features/live_assist/domain/live_assist_repository.h"

namespace tandiq {

struct GenerateAnswerParams {
    QString question;
    InterviewPrep prep;
    // Oldest first, as LiveAssistCubit::earlier() builds it.
    std::vector<EarlierAnswer> earlier{};
    QStringList recentLines{};
};

// The suggested answer to a question, piece by piece; a failure ends it.
class GenerateAnswer final : public UseCase<Stream<Result<QString>>, GenerateAnswerParams> {
public:
    explicit GenerateAnswer(std::shared_ptr<LiveAssistRepository> repository)
        : repository_(std::move(repository)) {}

    Stream<Result<QString>> call(GenerateAnswerParams params) override {
        return repository_->answer(std::move(params.question), std::move(params.prep),
                                   std::move(params.earlier), std::move(params.recentLines));
    }

private:
    std::shared_ptr<LiveAssistRepository> repository_;
};

}  // namespace tandiq
