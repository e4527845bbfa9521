/*
 * Checks how the profile is put together from separate stored documents, one row per kind, and how
 * skills are written back. Tests put raw rows in a real database, or drop its table, and then read
 * through the use case or call the repository directly. Unreadable content in one document counts
 * as that document missing, while an error of the database itself fails the whole call.
 */
#include <gtest/gtest.h>

#include "core/skills/skills.h"
#include "core/stories/stories.h"
#include "features/profile/domain/usecases/get_profile.h"
#include "profile_fixture.h"

namespace tandiq {
namespace {

using test::runTask;

class ProfileRepositoryTest : public test::ProfileTest {
protected:
    // A failed read is reported but does not stop the test, so the empty profile is returned in
    // its place and value() is not called on a failure.
    Profile read() {
        GetProfile getProfile(repository);
        const Result<Profile> result = runTask(getProfile.call());
        EXPECT_TRUE(result.isOk());
        return result.isOk() ? result.value() : Profile();
    }
};

TEST_F(ProfileRepositoryTest, AnEmptyDatabaseGivesTheEmptyProfile) {
    EXPECT_EQ(read(), Profile());
}

TEST_F(ProfileRepositoryTest, BuildsTheProfileFromEveryDocument) {
    const std::vector<Skill> skills{
        {QStringLiteral("Kafka"), QStringLiteral("ran it"), QStringLiteral("tools")}};
    const std::vector<Story> stories{{QStringLiteral("1"), QStringLiteral("Outage"), QString(),
                                      QString(), QString(), QString()}};
    put("resume", QStringLiteral("cv.pdf"), QStringLiteral("Built APIs at Acme."));
    put("notes", QStringLiteral("notes"), QStringLiteral("Remember Kafka"));
    put("resume_skills", QStringLiteral("resume_skills"), encodeSkills(skills));
    put("stories", QStringLiteral("stories"), encodeStories(stories));
    put("experience_years", QStringLiteral("user"), QStringLiteral("12"));
    // This row and the next are of kinds whose content is not compared below; they lie beside the
    // profile's own documents and must not disturb the read.
    put("listening", QStringLiteral("listening"), QStringLiteral("{\"cloud\":true}"));
    put("key_skills", QStringLiteral("key_skills"), QStringLiteral("[\"Kafka\"]"));

    const Profile profile = read();
    EXPECT_EQ(profile.resumeName, std::optional<QString>(QStringLiteral("cv.pdf")));
    EXPECT_EQ(profile.resumeText, QStringLiteral("Built APIs at Acme."));
    EXPECT_EQ(profile.notes, QStringLiteral("Remember Kafka"));
    EXPECT_EQ(profile.skills, skills);
    EXPECT_EQ(profile.stories, stories);
    EXPECT_EQ(profile.experienceYears, std::optional<int>(12));
}

TEST_F(ProfileRepositoryTest, DamagedDocumentsReadAsMissing) {
    struct Case {
        const char* kind;
        const char* content;
    };
    // The cases include JSON that is cut off, a title that is a number, bytes that are not valid
    // UTF-8, and years that are not a whole number, such as 7.5.
    const Case damaged[] = {
        {"resume_skills", "{\"skills\":"}, {"resume_skills", "{\"skills\":[]}"},
        {"resume_skills", "[]"},           {"stories", "{\"id\":\"1\"}"},
        {"stories", "[{\"title\":7}]"},    {"stories", "\xff not json"},
        {"experience_years", "twelve"},    {"experience_years", "7.5"},
    };
    // Rows of the earlier kinds stay in the database while later kinds are tried, so checking
    // every field each round also covers several damaged documents at once.
    for (const Case& c : damaged) {
        put(c.kind, QString::fromUtf8(c.kind), QString::fromUtf8(c.content));
        const Profile profile = read();
        EXPECT_TRUE(profile.skills.empty()) << c.kind << ": " << c.content;
        EXPECT_TRUE(profile.stories.empty()) << c.kind << ": " << c.content;
        EXPECT_FALSE(profile.experienceYears) << c.kind << ": " << c.content;
        EXPECT_FALSE(profile.resumeName);
    }
}

TEST_F(ProfileRepositoryTest, ADatabaseErrorBecomesAStorageFailure) {
    read();  // opens and migrates the file
    // The table is dropped behind the repository's back, so its next query fails inside the
    // database. The failure carries the database's own text after a fixed prefix, and only that
    // prefix is compared.
    rawExecute(fileOf(QStringLiteral("velvane")), QStringLiteral("drop table context_documents"));
    GetProfile getProfile(repository);
    const Result<Profile> result = runTask(getProfile.call());
    ASSERT_TRUE(result.isFailure());
    EXPECT_EQ(result.failure().kind(), FailureKind::Storage);
    EXPECT_TRUE(result.failure().message().startsWith(QStringLiteral("Database error: ")))
        << result.failure().message().toStdString();
}

TEST_F(ProfileRepositoryTest, SavingSkillsReplacesTheListAndGivesTheStoredProfile) {
    put("resume", QStringLiteral("cv.pdf"), QStringLiteral("Built APIs at Acme."));
    // The second skill has no evidence and no category, which shows that a missing category comes
    // back missing and not as an empty text.
    const std::vector<Skill> skills{
        {QStringLiteral("Kafka"), QStringLiteral("ran it"), QStringLiteral("technical")},
        {QStringLiteral("Listening"), QString(), std::nullopt}};
    const Result<Profile> saved = runTask(repository->saveSkills(skills));
    ASSERT_TRUE(saved.isOk());
    EXPECT_EQ(saved.value().skills, skills);
    // The result of a save is the whole profile, so the résumé put in earlier is there beside the
    // new skills.
    EXPECT_EQ(saved.value().resumeName, QStringLiteral("cv.pdf"));
    EXPECT_EQ(read().skills, skills);

    // An empty list is stored as a document with no skills.
    ASSERT_TRUE(runTask(repository->saveSkills({})).isOk());
    EXPECT_TRUE(read().skills.empty());

    // A save meets the same dropped table as a read does and must answer with a failure value, not
    // an exception.
    rawExecute(fileOf(QStringLiteral("velvane")), QStringLiteral("drop table context_documents"));
    const Result<Profile> failed = runTask(repository->saveSkills(skills));
    ASSERT_TRUE(failed.isFailure());
    EXPECT_TRUE(failed.failure().message().startsWith(QStringLiteral("Database error: ")));
}

}  // namespace
}  // namespace tandiq
