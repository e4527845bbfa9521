#include <gtest/gtest.h>

#include "backend_test_kit.h"
#include "core/services/document_parser/pagrix_document_parser_service.h"
#include "core/services/llm/edge_llm_service.h"
#include "database_fixture.h"
#include "features/profile/data/profile_repository_impl.h"
#include "sample_pdf.h"
#include "standin.h"
#include "support/run_task.h"

namespace tandiq::test {
namespace {

using nlohmann::ordered_json;

// The résumé upload and skill analysis against the backend stand-in's AI
// endpoint over loopback: the real AI client, PDF reader and database.
class ProfileStandinTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        standin = Standin::fromEnvironment();
        kit = std::make_unique<ClientKit>(standin.baseUrl, standin.apiKey);
        runTask(kit->client->initialize());
        email = Standin::uniqueEmail("profile");
        auto llm = std::make_shared<EdgeLlmService>(
            AppConfig{QString(), standin.baseUrl, standin.apiKey, QString()}, kit->client,
            std::make_shared<HttpClient>());
        repository = std::make_shared<ProfileRepositoryImpl>(
            db,
            std::make_shared<PagrixDocumentParserService>(QStringLiteral(TANDIQ_PDF_TEXT_MODULE)),
            llm);
        runTask(kit->client->auth().signInWithOtp(email, std::nullopt, true));
        runTask(kit->client->auth().verifyOtp(email, standin.lastCode(email)));
        ASSERT_TRUE(files.isValid());
    }

    // Uses EXPECT because gtest's ASSERT macros cannot return from a function that has a value. A
    // failed upload is reported and gives a default Profile.
    Profile upload(const QStringList& lines) {
        const QString path = files.filePath(QStringLiteral("cv.pdf"));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(samplePdf(lines));
        // Closing flushes the buffered bytes, so the repository reads a complete PDF.
        out.close();
        const Result<Profile> result = runTask(repository->uploadResume(path));
        EXPECT_TRUE(result.isOk()) << result.failure().message().toStdString();
        return result.isOk() ? result.value() : Profile();
    }

    Standin standin;
    std::unique_ptr<ClientKit> kit;
    QString email;
    QTemporaryDir files;
    std::shared_ptr<ProfileRepositoryImpl> repository;
};

TEST_F(ProfileStandinTest, AnUploadedResumesSkillsComeFromTheAi) {
    upload({"Ann Lee", "Skills: Kafka, Go", "12 years building payment systems"});
    const Result<Profile> result = runTask(repository->analyzeSkills());
    ASSERT_TRUE(result.isOk()) << result.failure().message().toStdString();
    ASSERT_EQ(result.value().skills.size(), 2u);
    EXPECT_EQ(result.value().skills[0].name, QStringLiteral("Kafka"));
    EXPECT_EQ(result.value().skills[1].category, QStringLiteral("technical"));
    // The 12 comes from the third line of the PDF, "12 years building payment systems".
    EXPECT_EQ(result.value().experienceYears, 12);

    const ordered_json sent = standin.aiRequests(email);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["body"]["task"], "skills");
    EXPECT_EQ(sent[0]["body"]["context"],
              "Ann Lee\nSkills: Kafka, Go\n12 years building payment systems");
}

TEST_F(ProfileStandinTest, ADamagedReplyOrARateLimitChangesNothing) {
    upload({"Ann Lee", "Skills: Kafka"});
    ASSERT_TRUE(runTask(repository->analyzeSkills()).isOk());

    // The first reply arrives intact, but its text is {"skills": 7}, a number where a list
    // belongs. The second is a rate limit that names a retry delay.
    const std::vector<std::pair<ordered_json, Failure>> cases{
        {{{"raw", "data: {\"t\": \"{\\\"skills\\\": 7}\"}\n\ndata: [DONE]\n\n"}},
         ServerFailure(QStringLiteral("Could not read the skills from the AI. Try again."))},
        {{{"status", 429}, {"body", "Too many requests"}, {"retry_after", "1"}},
         ServerFailure(QStringLiteral("Could not find your skills: Too many requests"))},
    };
    for (const auto& [step, failure] : cases) {
        standin.scriptAi(email, ordered_json::array({step}));
        const Result<Profile> result = runTask(repository->analyzeSkills());
        ASSERT_TRUE(result.isFailure()) << step.dump();
        EXPECT_EQ(result.failure(), failure)
            << step.dump() << ": " << result.failure().message().toStdString();
    }
    // One good analysis plus two failing ones make 3; a retry after the 429 would make 4.
    EXPECT_EQ(standin.aiRequests(email).size(), 3u) << "the 429 was not retried";
    const Profile kept = runTask(repository->getProfile()).value();
    ASSERT_EQ(kept.skills.size(), 1u);
    EXPECT_EQ(kept.skills[0].name, QStringLiteral("Kafka"));
}

}  // namespace
}  // namespace tandiq::test
