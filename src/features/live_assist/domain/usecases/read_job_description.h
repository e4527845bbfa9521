#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/live_assist/domain/live_assist_repository.h"

namespace tandiq {

// The text of a job description file; refuses a file that is neither a PDF
// nor a text file before any reading.
class ReadJobDescription final : public ResultUseCase<QString, QString> {
public:
    explicit ReadJobDescription(std::shared_ptr<LiveAssistRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<QString>> call(QString path) override;

private:
    std::shared_ptr<LiveAssistRepository> repository_;
};

}  // namespace tandiq
