/*
 * Exercises the use cases that write to the profile: skill analysis, stories, years, skills and
 * notes. The fixture's small wrappers run one use case to its end and hand back the Result. Calls
 * to llm->reply and llm->fail queue outcomes that later analyses take in order, while llm->sent
 * records the texts that were asked about. Tests use put and row to seed and inspect rows without
 * going through the use cases. The name of the experience_years row records who wrote it, "user"
 * or "resume", and that decides whether an analysis may replace the value.
 */
#include <gtest/gtest.h>

#include "core/backend/backend_exceptions.h"
#include "core/error/exceptions.h"
#include "core/skills/skills.h"
#include "core/stories/stories.h"
#include "features/profile/domain/usecases/analyze_resume_skills.h"
#include "features/profile/domain/usecases/delete_story.h"
#include "features/profile/domain/usecases/save_experience_years.h"
#include "features/profile/domain/usecases/save_notes.h"
#include "features/profile/domain/usecases/save_skills.h"
#include "features/profile/domain/usecases/save_story.h"
#include "profile_fixture.h"

namespace tandiq {
namespace {

using test::runTask;

// Fills the id, title and action and leaves the other parts empty. The default action is there
// because a story without one is refused.
Story story(QString id, QString title, QString action = QStringLiteral("Did it")) {
    return Story{std::move(id), std::move(title),  QString(),
                 QString(),     std::move(action), QString()};
}

class ProfileWritesTest : public test::ProfileTest {
protected:
    // The temporary use case lives until the end of the full expression, and runTask has finished
    // the task by then. The wrappers below rely on the same rule.
    Result<Profile> analyze() { return runTask(AnalyzeResumeSkills(repository).call()); }
    Result<Profile> saveStory(Story s) { return runTask(SaveStory(repository).call(std::move(s))); }
    Result<Profile> saveYears(std::optional<int> years) {
        return runTask(SaveExperienceYears(repository).call(years));
    }
    Result<Profile> saveNotes(QString notes) {
        return runTask(SaveNotes(repository).call(std::move(notes)));
    }
};

TEST_F(ProfileWritesTest, AnalysisStoresTheSkillsAndTheYearsFoundInTheReply) {
    put("resume", QStringLiteral("cv.pdf"), QStringLiteral("Kafka at Acme"));
    llm->reply(test::kSkillsReply);
    const Result<Profile> result = analyze();
    ASSERT_TRUE(result.isOk()) << result.failure().message().toStdString();
    EXPECT_EQ(result.value().skills,
              (std::vector<Skill>{
                  {QStringLiteral("Kafka"), QStringLiteral("ran it"), QStringLiteral("tools")}}));
    EXPECT_EQ(result.value().experienceYears, 8);
    // The name "resume" marks the years as found by the analysis, so a later analysis may replace
    // them.
    EXPECT_EQ(row("experience_years")->name, QStringLiteral("resume"));
    EXPECT_EQ(llm->sent, std::vector<QString>{QStringLiteral("Kafka at Acme")});
}

TEST_F(ProfileWritesTest, AnalysisSendsTheFirst11000Characters) {
    // 11000 characters go out whole and 11001 lose the last one, so both lengths expect the same
    // size. The sent list grows with each pass, hence back().
    for (const int length : {11000, 11001}) {
        put("resume", QStringLiteral("cv.pdf"), QString(length, u'a'));
        llm->reply(test::kSkillsReply);
        ASSERT_TRUE(analyze().isOk());
        EXPECT_EQ(llm->sent.back().size(), 11000) << length;
    }
}

TEST_F(ProfileWritesTest, TypedYearsAreNeverReplacedByTheAnalysis) {
    put("resume", QStringLiteral("cv.pdf"), QStringLiteral("Kafka at Acme"));
    // The reply offers 8 years, yet the typed 5 wins. Once the typed value is cleared, the same
    // reply is free to set 8.
    ASSERT_TRUE(saveYears(5).isOk());
    llm->reply(test::kSkillsReply);
    EXPECT_EQ(analyze().value().experienceYears, 5);

    ASSERT_TRUE(saveYears(std::nullopt).isOk());
    llm->reply(test::kSkillsReply);
    EXPECT_EQ(analyze().value().experienceYears, 8);
    EXPECT_EQ(row("experience_years")->name, QStringLiteral("resume"));
}

TEST_F(ProfileWritesTest, ARepliesWithoutUsableYearsLeaveTheYears) {
    put("resume", QStringLiteral("cv.pdf"), QStringLiteral("Kafka at Acme"));
    // Seeded as "resume", a value the analysis may replace, so a 3 that stays means the reply gave
    // no usable years rather than that the row was protected.
    put("experience_years", QStringLiteral("resume"), QStringLiteral("3"));
    // Each piece is spliced in before the closing brace: no years at all, years as a word, and 75,
    // which is above the 60 that typed years may reach. The skills of the same reply are still
    // stored.
    for (const char* years : {"", R"(,"experienceYears":"eight")", R"(,"experienceYears":75)"}) {
        llm->reply(
            QStringLiteral(R"({"skills":[{"name":"Go","evidence":"","category":"technical"}])") +
            QString::fromUtf8(years) + QStringLiteral("}"));
        const Result<Profile> result = analyze();
        ASSERT_TRUE(result.isOk()) << years;
        EXPECT_EQ(result.value().skills.front().name, QStringLiteral("Go")) << years;
        EXPECT_EQ(result.value().experienceYears, 3) << years;
    }
}

TEST_F(ProfileWritesTest, AnalysisFailuresWriteNothing) {
    const std::vector<Skill> before{
        {QStringLiteral("Cobol"), QString(), QStringLiteral("technical")}};
    put("resume_skills", QStringLiteral("resume_skills"), encodeSkills(before));
    // Without a resume the analysis fails before it asks the AI, so nothing is sent.
    const Result<Profile> noResume = analyze();
    EXPECT_EQ(noResume.failure(), StorageFailure(QStringLiteral("Upload your resume first.")));
    EXPECT_TRUE(llm->sent.empty());

    put("resume", QStringLiteral("cv.pdf"), QStringLiteral("Kafka at Acme"));
    // Six outcomes are queued here and the loop below takes one per analysis, so this order must
    // match the expected array. A reply with no JSON and one with an empty skills list get the
    // same message.
    llm->reply(QStringLiteral("Sorry, I cannot help."));
    llm->reply(QStringLiteral(R"({"skills":[]})"));
    llm->fail(LlmException(429, QStringLiteral("slow down"), std::chrono::seconds(3)));
    llm->fail(LlmException(500, QStringLiteral("model overloaded")));
    // A socket error becomes the plain network failure, while an exception of no special type
    // becomes a storage failure that carries its text.
    llm->fail(SocketException(QStringLiteral("Connection refused")));
    llm->fail(std::runtime_error("disk on fire"));
    const Failure expected[] = {
        ServerFailure(QStringLiteral("Could not read the skills from the AI. Try again.")),
        ServerFailure(QStringLiteral("Could not read the skills from the AI. Try again.")),
        ServerFailure(QStringLiteral("Could not find your skills: slow down")),
        ServerFailure(QStringLiteral("Could not find your skills: model overloaded")),
        NetworkFailure(),
        StorageFailure(QStringLiteral("disk on fire")),
    };
    for (const Failure& failure : expected) {
        EXPECT_EQ(analyze().failure(), failure) << failure.message().toStdString();
    }
    EXPECT_EQ(llm->sent.size(), 6u) << "asked once each: no retry, not even after 429";
    // The skills seeded at the start outlive the missing resume and the six failures.
    EXPECT_EQ(stored().skills, before);
}

TEST_F(ProfileWritesTest, StoryChecksRefuseBeforeAnythingIsStored) {
    // The two lengths sit on either side of the limit: 600 characters pass and 601 do not.
    const QString longest(600, u'x');
    const QString tooLong(601, u'x');
    // The second case has blanks in the optional parts and nothing in the action, so it counts as
    // a story without content. The last case breaks two rules and expects the title message, which
    // fixes the order of the checks.
    const struct {
        Story story;
        const char* message;
    } cases[] = {
        {story("1", "  "), "Give the story a short title."},
        {Story{"1", "Outage", " ", "\t", "", "\n"}, "Write at least what you did."},
        {story("1", tooLong), "Keep each part under 600 characters."},
        {Story{"1", "Outage", tooLong, "", "Did it", ""}, "Keep each part under 600 characters."},
        {Story{"1", "Outage", "", "", "Did it", tooLong}, "Keep each part under 600 characters."},
        {story("1", "   ", tooLong), "Give the story a short title."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(saveStory(c.story).failure(), StorageFailure(QString::fromUtf8(c.message)))
            << c.message;
    }
    EXPECT_FALSE(row("stories"));
    // Each part may be 600 characters long at once; the limit is not shared between them.
    EXPECT_TRUE(saveStory(Story{"1", longest, longest, longest, longest, longest}).isOk());
}

TEST_F(ProfileWritesTest, StoriesAreAddedEditedInPlaceAndDeleted) {
    for (int i = 1; i <= 10; ++i) {
        ASSERT_TRUE(saveStory(story(QString::number(i), QStringLiteral("Story %1").arg(i))).isOk());
    }
    EXPECT_EQ(saveStory(story("11", "One too many")).failure(),
              StorageFailure(QStringLiteral("You can keep up to 10 stories. Delete one first.")));

    // The list is full, but id 4 is already in it, so this counts as an edit and is allowed. The
    // story keeps its place at index 3.
    const Profile edited = saveStory(story("4", "Outage, retold", "Led the fix")).value();
    ASSERT_EQ(edited.stories.size(), 10u);
    EXPECT_EQ(edited.stories[3], story("4", "Outage, retold", "Led the fix"));

    DeleteStory deleteStory(repository);
    const Profile after = runTask(deleteStory.call(QStringLiteral("4"))).value();
    ASSERT_EQ(after.stories.size(), 9u);
    // The later stories move up, so index 3 now holds id 5.
    EXPECT_EQ(after.stories[3].id, QStringLiteral("5"));
    // Deleting an unknown id succeeds and returns the profile as it was.
    EXPECT_EQ(runTask(deleteStory.call(QStringLiteral("nobody"))).value(), after);

    // The deletion left nine stories, so the id refused above now fits and goes to the end.
    const Profile added = saveStory(story("11", "Now it fits")).value();
    EXPECT_EQ(added.stories.back().id, QStringLiteral("11"));
    EXPECT_EQ(decodeStories(row("stories")->content), added.stories);
}

TEST_F(ProfileWritesTest, YearsAreKeptFromZeroToSixtyAndClearedByNone) {
    // The nearest values outside the range; a refusal writes no row.
    for (const int years : {-1, 61}) {
        EXPECT_EQ(saveYears(years).failure(),
                  StorageFailure(QStringLiteral("Years of experience must be between 0 and 60.")));
    }
    EXPECT_FALSE(row("experience_years"));
    for (const int years : {0, 60}) {
        // Zero must come back as a stored 0, which is different from having no years.
        EXPECT_EQ(saveYears(years).value().experienceYears, years);
        EXPECT_EQ(row("experience_years")->name, QStringLiteral("user"));
    }
    put("experience_years", QStringLiteral("resume"), QStringLiteral("8"));
    EXPECT_EQ(saveYears(std::nullopt).value().experienceYears, std::nullopt);
    EXPECT_FALSE(row("experience_years")) << "also a row the AI wrote";
}

TEST_F(ProfileWritesTest, NotesAreTrimmedAndLimitedBeforeTrimming) {
    // 3999 letters and a space make exactly 4000 characters, which pass and are trimmed to 3999.
    // One more space makes 4001 and is refused, although trimming would give the same 3999.
    const QString longest = QString(3999, u'n') + u' ';
    EXPECT_EQ(saveNotes(longest).value().notes, QString(3999, u'n'));
    EXPECT_EQ(saveNotes(longest + u' ').failure(),
              StorageFailure(QStringLiteral("Notes are limited to 4000 characters.")));
    EXPECT_EQ(saveNotes(QStringLiteral("  Salary: open  ")).value().notes,
              QStringLiteral("Salary: open"));
    // Blank notes are stored as empty text, unlike cleared years, whose row is removed.
    EXPECT_EQ(saveNotes(QStringLiteral("   ")).value().notes, QString());
    EXPECT_EQ(row("notes")->content, QString()) << "the row stays";
}

TEST_F(ProfileWritesTest, DatabaseErrorsOfEveryWriteBecomeStorageFailures) {
    stored();  // opens and migrates the file
    rawExecute(fileOf(QStringLiteral("velvane")), QStringLiteral("drop table context_documents"));
    // Each write runs against the dropped table and must return a failure instead of letting the
    // database exception escape.
    const Result<Profile> results[] = {
        saveStory(story("1", "Outage")),
        runTask(DeleteStory(repository).call(QStringLiteral("1"))),
        runTask(SaveSkills(repository).call({})),
        saveYears(3),
        saveNotes(QStringLiteral("n")),
    };
    for (const Result<Profile>& result : results) {
        ASSERT_TRUE(result.isFailure());
        EXPECT_EQ(result.failure().kind(), FailureKind::Storage);
        EXPECT_TRUE(result.failure().message().startsWith(QStringLiteral("Database error: ")))
            << result.failure().message().toStdString();
    }
    // The analysis is kept apart because only the kind of its failure is checked, not the message
    // prefix.
    const Result<Profile> analysis = analyze();
    ASSERT_TRUE(analysis.isFailure());
    EXPECT_EQ(analysis.failure().kind(), FailureKind::Storage);
}

}  // namespace
}  // namespace tandiq
