#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/async/cubit.h"
#include "features/profile/domain/usecases/analyze_resume_skills.h"
#include "features/profile/domain/usecases/delete_story.h"
#include "features/profile/domain/usecases/get_profile.h"
#include "features/profile/domain/usecases/save_experience_years.h"
#include "features/profile/domain/usecases/save_notes.h"
#include "features/profile/domain/usecases/save_skills.h"
#include "features/profile/domain/usecases/save_story.h"
#include "features/profile/domain/usecases/upload_resume.h"
#include "features/profile/presentation/profile_state.h"

namespace tandiq {

// The state holder of one visit of the profile screen, over the profile use
// cases. Operations are not queued: overlapping ones emit their states in the
// order their steps complete. Once closed, it emits nothing more.
class ProfileCubit final : public Cubit<ProfileState> {
public:
    struct UseCases {
        std::shared_ptr<GetProfile> getProfile;
        std::shared_ptr<UploadResume> uploadResume;
        std::shared_ptr<SaveNotes> saveNotes;
        std::shared_ptr<AnalyzeResumeSkills> analyzeResumeSkills;
        std::shared_ptr<SaveStory> saveStory;
        std::shared_ptr<DeleteStory> deleteStory;
        std::shared_ptr<SaveSkills> saveSkills;
        std::shared_ptr<SaveExperienceYears> saveExperienceYears;
    };

    // The longest skill name taken from the candidate.
    static constexpr int kMaxSkillNameLength = 60;

    static std::shared_ptr<ProfileCubit> create(UseCases useCases);

    // Reads the profile; a résumé whose skills have no category yet (or
    // none at all) is analysed right after.
    QCoro::Task<> load();
    // Stores a new résumé and, when that worked, analyses its skills.
    QCoro::Task<> uploadResume(QString path);
    QCoro::Task<> analyzeSkills();
    QCoro::Task<> saveNotes(QString notes);
    QCoro::Task<> saveExperienceYears(std::optional<int> years);
    // Whether the story was saved.
    QCoro::Task<bool> saveStory(Story story);
    QCoro::Task<> deleteStory(QString id);
    // Adds the skill (trimmed name, evidence "Added by you") after the
    // current ones. True only when it was saved: a blank, over-long or
    // already present name (in any letter case) and a failed save give false,
    // so an editor keeps what was typed.
    QCoro::Task<bool> addSkill(Skill skill);
    // Removes that very entry (the index-th skill of the current profile).
    // Gives the list as it was before, to undo with, when the removal was
    // saved; none when the save failed (the skill is still stored) or the
    // index names no skill.
    QCoro::Task<std::optional<std::vector<Skill>>> removeSkill(std::size_t index);
    QCoro::Task<> restoreSkills(std::vector<Skill> skills);

private:
    explicit ProfileCubit(UseCases useCases);

    // Emits the result's state: the profile with `success`, or the failure
    // with the current profile. Gives whether it was a profile.
    bool apply(const Result<Profile>& result, ProfileStatus success);
    void emitStatus(ProfileStatus status);

    UseCases useCases_;
};

}  // namespace tandiq
