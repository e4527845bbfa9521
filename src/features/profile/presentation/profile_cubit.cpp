/*
 * Runs the profile use cases for one screen and turns their outcomes into states. An operation may
 * first announce a busy status, then awaits its use case and passes the result to apply, which
 * swaps in the returned profile or keeps the current one beside an error message. Loading and
 * uploading can go on to the skill analysis. Each operation holds a shared pointer to the cubit,
 * so the cubit outlives the await even when the screen lets go of it.
 */
#include "features/profile/presentation/profile_cubit.h"

#include <algorithm>

namespace tandiq {
namespace {

// One skill with a category is enough to stop the analysis, even one the candidate added by hand;
// an empty skill list counts as not analysed because none_of is true for it.
bool needsAnalysis(const Profile& profile) {
    return profile.resumeName &&
           std::none_of(profile.skills.begin(), profile.skills.end(),
                        [](const Skill& skill) { return skill.category.has_value(); });
}

}  // namespace

std::shared_ptr<ProfileCubit> ProfileCubit::create(UseCases useCases) {
    return std::shared_ptr<ProfileCubit>(new ProfileCubit(std::move(useCases)));
}

ProfileCubit::ProfileCubit(UseCases useCases)
    : Cubit<ProfileState>(ProfileState{}), useCases_(std::move(useCases)) {}

bool ProfileCubit::apply(const Result<Profile>& result, ProfileStatus success) {
    // A failure takes the profile from the state at this moment, not from when the operation
    // began, so changes saved by an overlapping operation stay on show.
    if (result.isFailure()) {
        emit(ProfileState{ProfileStatus::failure, state().profile, result.failure().message()});
        return false;
    }
    emit(ProfileState{success, result.value(), std::nullopt});
    return true;
}

void ProfileCubit::emitStatus(ProfileStatus status) {
    emit(ProfileState{status, state().profile, std::nullopt});
}

QCoro::Task<> ProfileCubit::load() {
    const auto self = sharedFromThis<ProfileCubit>();
    QCoro::Task<Result<Profile>> read = useCases_.getProfile->call();
    const Result<Profile> result = co_await std::move(read);
    // Closing during the read ends here, so no analysis is started for a visit that is over.
    if (isClosed()) {
        co_return;
    }
    // Idle goes out even when an analysis follows, since the screen fills its notes field at the
    // first idle.
    apply(result, ProfileStatus::idle);
    if (result.isOk() && needsAnalysis(result.value())) {
        co_await analyzeSkills();
    }
}

QCoro::Task<> ProfileCubit::uploadResume(QString path) {
    const auto self = sharedFromThis<ProfileCubit>();
    emitStatus(ProfileStatus::uploading);
    QCoro::Task<Result<Profile>> upload = useCases_.uploadResume->call(std::move(path));
    const Result<Profile> result = co_await std::move(upload);
    if (isClosed()) {
        co_return;
    }
    if (apply(result, ProfileStatus::idle)) {
        co_await analyzeSkills();
    }
}

QCoro::Task<> ProfileCubit::analyzeSkills() {
    const auto self = sharedFromThis<ProfileCubit>();
    emitStatus(ProfileStatus::analyzing);
    QCoro::Task<Result<Profile>> analyse = useCases_.analyzeResumeSkills->call();
    const Result<Profile> result = co_await std::move(analyse);
    apply(result, ProfileStatus::idle);
}

QCoro::Task<> ProfileCubit::saveNotes(QString notes) {
    const auto self = sharedFromThis<ProfileCubit>();
    // The saving step lets a second save be noticed: the status goes saved, saving, saved, and the
    // screen shows its message only on a change.
    emitStatus(ProfileStatus::saving);
    QCoro::Task<Result<Profile>> save = useCases_.saveNotes->call(std::move(notes));
    const Result<Profile> result = co_await std::move(save);
    apply(result, ProfileStatus::saved);
}

QCoro::Task<> ProfileCubit::saveExperienceYears(std::optional<int> years) {
    const auto self = sharedFromThis<ProfileCubit>();
    QCoro::Task<Result<Profile>> save = useCases_.saveExperienceYears->call(years);
    const Result<Profile> result = co_await std::move(save);
    apply(result, ProfileStatus::idle);
}

QCoro::Task<bool> ProfileCubit::saveStory(Story story) {
    const auto self = sharedFromThis<ProfileCubit>();
    emitStatus(ProfileStatus::saving);
    QCoro::Task<Result<Profile>> save = useCases_.saveStory->call(std::move(story));
    const Result<Profile> result = co_await std::move(save);
    // The state goes out before the answer, so a waiting editor already finds the new profile.
    apply(result, ProfileStatus::idle);
    co_return result.isOk();
}

QCoro::Task<> ProfileCubit::deleteStory(QString id) {
    const auto self = sharedFromThis<ProfileCubit>();
    QCoro::Task<Result<Profile>> remove = useCases_.deleteStory->call(std::move(id));
    const Result<Profile> result = co_await std::move(remove);
    apply(result, ProfileStatus::idle);
}

QCoro::Task<bool> ProfileCubit::addSkill(Skill skill) {
    const auto self = sharedFromThis<ProfileCubit>();
    const QString name = skill.name.trimmed();
    const std::vector<Skill>& current = state().profile.skills;
    const bool known = std::any_of(current.begin(), current.end(), [&](const Skill& stored) {
        return stored.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    // A refusal here emits no state, so the answer is its only sign. With "Go" stored, " go " is
    // trimmed and refused as known; 60 characters pass, 61 do not.
    if (name.isEmpty() || name.size() > kMaxSkillNameLength || known) {
        co_return false;
    }
    std::vector<Skill> skills = current;
    skills.push_back(Skill{name, QStringLiteral("Added by you"), skill.category});
    QCoro::Task<Result<Profile>> save = useCases_.saveSkills->call(std::move(skills));
    const Result<Profile> result = co_await std::move(save);
    apply(result, ProfileStatus::idle);
    co_return result.isOk();
}

QCoro::Task<std::optional<std::vector<Skill>>> ProfileCubit::removeSkill(std::size_t index) {
    const auto self = sharedFromThis<ProfileCubit>();
    // Copied before the save, because by the time it succeeds the state holds the shortened list.
    std::vector<Skill> before = state().profile.skills;
    if (index >= before.size()) {
        co_return std::nullopt;
    }
    std::vector<Skill> skills = before;
    skills.erase(skills.begin() + static_cast<std::ptrdiff_t>(index));
    QCoro::Task<Result<Profile>> save = useCases_.saveSkills->call(std::move(skills));
    const Result<Profile> result = co_await std::move(save);
    apply(result, ProfileStatus::idle);
    if (result.isFailure()) {
        co_return std::nullopt;
    }
    co_return before;
}

QCoro::Task<> ProfileCubit::restoreSkills(std::vector<Skill> skills) {
    const auto self = sharedFromThis<ProfileCubit>();
    QCoro::Task<Result<Profile>> save = useCases_.saveSkills->call(std::move(skills));
    const Result<Profile> result = co_await std::move(save);
    apply(result, ProfileStatus::idle);
}

}  // namespace tandiq
