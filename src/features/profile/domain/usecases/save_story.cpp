/*
 * Checks a story's fields before anything reaches the repository: the first broken rule becomes
 * the failure given back, and a story that passes is moved on as given to be stored.
 */
#include "features/profile/domain/usecases/save_story.h"

namespace tandiq {

std::optional<Failure> SaveStory::refusalOf(const Story& story) {
    if (story.title.trimmed().isEmpty()) {
        return StorageFailure(QStringLiteral("Give the story a short title."));
    }
    const QString parts[] = {story.situation, story.task, story.action, story.result};
    bool anyPart = false;
    for (const QString& part : parts) {
        anyPart = anyPart || !part.trimmed().isEmpty();
    }
    if (!anyPart) {
        return StorageFailure(QStringLiteral("Write at least what you did."));
    }
    // Lengths are counted with outer spaces included: a part of 600 characters passes and one of
    // 601 is refused, however little trimming would leave.
    bool tooLong = story.title.size() > kMaxFieldLength;
    for (const QString& part : parts) {
        tooLong = tooLong || part.size() > kMaxFieldLength;
    }
    if (tooLong) {
        return StorageFailure(QStringLiteral("Keep each part under 600 characters."));
    }
    return std::nullopt;
}

QCoro::Task<Result<Profile>> SaveStory::call(Story story) {
    if (std::optional<Failure> refusal = refusalOf(story)) {
        co_return *refusal;
    }
    QCoro::Task<Result<Profile>> saved = repository_->saveStory(std::move(story));
    co_return co_await std::move(saved);
}

}  // namespace tandiq
