/*
 * Runs a ProfileCubit over a real repository and database with scripted AI replies, and checks
 * both the order of the statuses it emits and the state it ends in. The use cases reach the real
 * repository through a thin forwarding one, so a test can make skill saves fail halfway. A
 * recorder listens from before the first call and keeps adding, so tests empty it between phases
 * and then compare the whole list of statuses. Rows a test wants in the starting profile are put
 * in the database before the cubit loads.
 */
#include <gtest/gtest.h>

#include "core/skills/skills.h"
#include "features/profile/presentation/profile_cubit.h"
#include "profile_fixture.h"
#include "sample_pdf.h"
#include "support/event_loop_helpers.h"
#include "support/stream_recorder.h"

namespace tandiq {
namespace {

using test::runTask;

// A repository whose skill saves can be made to fail, over the real one.
class FailingSkillSaves final : public ProfileRepository {
public:
    explicit FailingSkillSaves(std::shared_ptr<ProfileRepository> real) : real_(std::move(real)) {}
    bool failSaves = false;

    QCoro::Task<Result<Profile>> getProfile() override { return real_->getProfile(); }
    QCoro::Task<Result<Profile>> uploadResume(QString p) override { return real_->uploadResume(p); }
    QCoro::Task<Result<Profile>> analyzeSkills() override { return real_->analyzeSkills(); }
    QCoro::Task<Result<Profile>> saveStory(Story s) override { return real_->saveStory(s); }
    QCoro::Task<Result<Profile>> deleteStory(QString id) override { return real_->deleteStory(id); }
    QCoro::Task<Result<Profile>> saveExperienceYears(std::optional<int> y) override {
        return real_->saveExperienceYears(y);
    }
    QCoro::Task<Result<Profile>> saveNotes(QString n) override { return real_->saveNotes(n); }
    // The flag is read at the moment of the call, so a test can turn failures on between two calls
    // to the same cubit. When it is set, the real repository is not reached and the stored list
    // stays as it was.
    QCoro::Task<Result<Profile>> saveSkills(std::vector<Skill> skills) override {
        if (failSaves) {
            return refused();
        }
        return real_->saveSkills(std::move(skills));
    }

private:
    // This is a coroutine of its own because saveSkills hands back tasks with a plain return, and
    // a function that uses co_return cannot also do that.
    static QCoro::Task<Result<Profile>> refused() {
        co_return StorageFailure(QStringLiteral("Database error: disk I/O error"));
    }
    std::shared_ptr<ProfileRepository> real_;
};

class ProfileCubitTest : public test::ProfileTest {
protected:
    // The base class goes first because it builds the repository that the wrapper forwards to.
    void SetUp() override {
        ProfileTest::SetUp();
        saves = std::make_shared<FailingSkillSaves>(repository);
        // The use cases are given by position, so their order here has to match the struct. All
        // share the one wrapper.
        cubit = ProfileCubit::create(ProfileCubit::UseCases{
            std::make_shared<GetProfile>(saves), std::make_shared<UploadResume>(saves),
            std::make_shared<SaveNotes>(saves), std::make_shared<AnalyzeResumeSkills>(saves),
            std::make_shared<SaveStory>(saves), std::make_shared<DeleteStory>(saves),
            std::make_shared<SaveSkills>(saves), std::make_shared<SaveExperienceYears>(saves)});
        // Listening starts before any call on the cubit, so the first state it emits is recorded
        // too.
        states.listenTo(cubit->stream());
    }

    // The statuses emitted so far, once delivered.
    std::vector<ProfileStatus> statuses() {
        // States reach the recorder through posted events, so without this the latest ones could
        // still be queued and missing from the answer.
        test::processPostedEvents();
        std::vector<ProfileStatus> seen;
        for (const ProfileState& state : states.values) {
            seen.push_back(state.status);
        }
        return seen;
    }
    // Loads the profile and forgets the states that came from it. One clear is not enough: states
    // still queued arrive while the posted events run, and the second clear drops those.
    void loaded() {
        runTask(cubit->load());
        states.values.clear();
        test::processPostedEvents();
        states.values.clear();
    }

    std::shared_ptr<FailingSkillSaves> saves;
    std::shared_ptr<ProfileCubit> cubit;
    test::StreamRecorder<ProfileState> states;
};

using enum ProfileStatus;

TEST_F(ProfileCubitTest, LoadingAnalysesAResumeWhoseSkillsHaveNoCategory) {
    EXPECT_EQ(cubit->state(), ProfileState{});
    put("resume", QStringLiteral("cv.pdf"), QStringLiteral("Kafka at Acme"));
    put("resume_skills", QStringLiteral("resume_skills"),
        encodeSkills({test::skillOf("Go", std::nullopt)}));
    llm->reply(test::kSkillsReply);
    runTask(cubit->load());
    // The first idle is the profile as read, with Go lacking a category; the analysis then starts
    // by itself and ends in the second idle, where the reply's Kafka has taken Go's place.
    EXPECT_EQ(statuses(), (std::vector{idle, analyzing, idle}));
    EXPECT_EQ(cubit->state().profile.skills.front().name, QStringLiteral("Kafka"));

    // Skills with a category, or no résumé, are left alone.
    auto again = ProfileCubit::create(ProfileCubit::UseCases{std::make_shared<GetProfile>(saves),
                                                             nullptr, nullptr, nullptr, nullptr,
                                                             nullptr, nullptr, nullptr});
    // Kafka is stored with the category "tools", so this load needs no analysis and only
    // GetProfile has to be present. The count of texts sent stays at the one from the first load.
    runTask(again->load());
    EXPECT_EQ(again->state().status, idle);
    EXPECT_EQ(llm->sent.size(), 1u);
}

TEST_F(ProfileCubitTest, AnUploadGoesOnToTheAnalysisAndAFailedOneStops) {
    loaded();
    const QString pdf = file(QStringLiteral("cv.pdf"), test::samplePdf({"Kafka at Acme"}));
    llm->reply(test::kSkillsReply);
    runTask(cubit->uploadResume(pdf));
    // The idle in the middle is the upload finishing with the résumé stored; the analysis follows
    // without a second call.
    EXPECT_EQ(statuses(), (std::vector{uploading, idle, analyzing, idle}));
    EXPECT_EQ(cubit->state().profile.resumeName, QStringLiteral("cv.pdf"));
    EXPECT_EQ(cubit->state().profile.experienceYears, 8);

    states.values.clear();
    // The refusal comes before the AI client is asked, so the count of sent texts stays at 1, and
    // the earlier résumé name is kept beside the error.
    runTask(cubit->uploadResume(file(QStringLiteral("cv.txt"), "text")));
    EXPECT_EQ(statuses(), (std::vector{uploading, failure}));
    EXPECT_EQ(cubit->state().error, QStringLiteral("Choose a PDF file."));
    EXPECT_EQ(cubit->state().profile.resumeName, QStringLiteral("cv.pdf")) << "the profile stays";
    EXPECT_EQ(llm->sent.size(), 1u);
}

TEST_F(ProfileCubitTest, SavesGoThroughTheirStatuses) {
    loaded();
    runTask(cubit->saveNotes(QStringLiteral(" Remember Kafka ")));
    EXPECT_EQ(statuses(), (std::vector{saving, saved}));
    EXPECT_EQ(cubit->state().profile.notes, QStringLiteral("Remember Kafka"));

    states.values.clear();
    // An action alone is enough for a story, while a title alone is refused.
    EXPECT_TRUE(runTask(cubit->saveStory(Story{"1", "Outage", "", "", "Fixed it", ""})));
    EXPECT_FALSE(runTask(cubit->saveStory(Story{"2", "Only a title", "", "", "", ""})));
    runTask(cubit->deleteStory(QStringLiteral("1")));
    runTask(cubit->saveExperienceYears(75));
    runTask(cubit->saveExperienceYears(7));
    // Read in order: the first story gives saving and idle, the second saving and failure, the
    // deletion idle, 75 years failure and 7 years idle. Deletions and years show no saving status,
    // and the two errors checked below therefore sit at positions 3 and 5.
    EXPECT_EQ(statuses(), (std::vector{saving, idle, saving, failure, idle, failure, idle}));
    EXPECT_EQ(cubit->state().profile.experienceYears, 7);
    EXPECT_TRUE(cubit->state().profile.stories.empty());
    EXPECT_EQ(states.values[3].error, QStringLiteral("Write at least what you did."));
    EXPECT_EQ(states.values[5].error,
              QStringLiteral("Years of experience must be between 0 and 60."));
}

TEST_F(ProfileCubitTest, AddingASkillAnswersWhetherItWasSaved) {
    put("resume_skills", QStringLiteral("resume_skills"),
        encodeSkills({test::skillOf("Kafka"), test::skillOf("Go")}));
    loaded();
    // The three refusals are a blank name, a name of 61 characters where 60 is the limit, and a
    // name that equals the stored Kafka once trimmed and compared without case.
    EXPECT_FALSE(runTask(cubit->addSkill(test::skillOf("   "))));
    EXPECT_FALSE(runTask(cubit->addSkill(test::skillOf(QString(61, u'k')))));
    EXPECT_FALSE(runTask(cubit->addSkill(test::skillOf(" kAFKA "))));
    EXPECT_EQ(statuses(), std::vector<ProfileStatus>{}) << "refused at once, nothing saved";

    EXPECT_TRUE(runTask(cubit->addSkill(test::skillOf(QString(60, u'k'), QStringLiteral("soft")))));
    EXPECT_EQ(cubit->state().profile.skills.back(),
              (Skill{QString(60, u'k'), QStringLiteral("Added by you"), QStringLiteral("soft")}));

    // A save that fails answers false, so the editor keeps what was typed.
    saves->failSaves = true;
    EXPECT_FALSE(runTask(cubit->addSkill(test::skillOf("Rust"))));
    EXPECT_EQ(cubit->state().status, failure);
    EXPECT_EQ(cubit->state().error, QStringLiteral("Database error: disk I/O error"));
    // Two skills were put in and the one of 60 characters was added, so 3 shows that Rust was not
    // written. The read goes to the real repository, past the wrapper.
    EXPECT_EQ(stored().skills.size(), 3u);
}

TEST_F(ProfileCubitTest, RemovingASkillGivesTheListToUndoWithOnlyWhenSaved) {
    const std::vector<Skill> skills{test::skillOf("Kafka"), test::skillOf("Go"),
                                    test::skillOf("Kafka", QStringLiteral("tools"))};
    put("resume_skills", QStringLiteral("resume_skills"), encodeSkills(skills));
    loaded();
    // Position 2 is the second Kafka, so removing by name would take the wrong entry. The answer
    // is the full list from before the removal, which restoreSkills can write back as it stands.
    const auto before = runTask(cubit->removeSkill(2));
    ASSERT_TRUE(before);
    EXPECT_EQ(*before, skills);
    EXPECT_EQ(stored().skills, (std::vector<Skill>{test::skillOf("Kafka"), test::skillOf("Go")}))
        << "that very entry, not the first of that name";
    runTask(cubit->restoreSkills(*before));
    EXPECT_EQ(stored().skills, skills);

    saves->failSaves = true;
    EXPECT_EQ(runTask(cubit->removeSkill(0)), std::nullopt) << "a failed save offers no undo";
    EXPECT_EQ(cubit->state().status, failure);
    // The state keeps all three skills after the failed save, so the page does not lose an entry
    // that is still stored.
    EXPECT_EQ(cubit->state().profile.skills, skills);
    EXPECT_EQ(runTask(cubit->removeSkill(9)), std::nullopt);
}

TEST_F(ProfileCubitTest, AClosedHolderEmitsNothing) {
    loaded();
    runTask(cubit->close());
    // The save is started after closing: it still reaches the database, but no status follows it.
    runTask(cubit->saveNotes(QStringLiteral("late")));
    EXPECT_EQ(statuses(), std::vector<ProfileStatus>{});
    EXPECT_EQ(stored().notes, QStringLiteral("late")) << "the write itself was not stopped";
}

}  // namespace
}  // namespace tandiq
