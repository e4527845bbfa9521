#pragma once

#include <memory>

#include "core/database/app_database.h"
#include "core/services/document_parser/document_parser_service.h"
#include "core/services/llm/llm_service.h"
#include "features/profile/domain/profile_repository.h"

namespace tandiq {

// The profile over the open account's context documents: the résumé's text
// through the document parser, its skills through the AI client. Keeps no
// state between calls, so every result reflects the database of the moment.
class ProfileRepositoryImpl : public ProfileRepository {
public:
    // At most this many stories are kept.
    static constexpr std::size_t kMaxStories = 10;
    // The longest notes taken, counted before trimming.
    static constexpr int kMaxNotesLength = 4000;
    // The résumé text sent for the skill analysis is cut to this length.
    static constexpr int kAnalysedResumeLength = 11000;
    // The years of experience taken from the candidate.
    static constexpr int kMaxExperienceYears = 60;

    ProfileRepositoryImpl(std::shared_ptr<AppDatabase> database,
                          std::shared_ptr<DocumentParserService> documentParser,
                          std::shared_ptr<LlmService> llm);

    QCoro::Task<Result<Profile>> getProfile() override;
    QCoro::Task<Result<Profile>> uploadResume(QString path) override;
    QCoro::Task<Result<Profile>> analyzeSkills() override;
    QCoro::Task<Result<Profile>> saveStory(Story story) override;
    QCoro::Task<Result<Profile>> deleteStory(QString id) override;
    QCoro::Task<Result<Profile>> saveSkills(std::vector<Skill> skills) override;
    QCoro::Task<Result<Profile>> saveExperienceYears(std::optional<int> years) override;
    QCoro::Task<Result<Profile>> saveNotes(QString notes) override;

private:
    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<DocumentParserService> documentParser_;
    std::shared_ptr<LlmService> llm_;
};

}  // namespace tandiq
