#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <exception>
#include <memory>
#include <stdexcept>

#include "core/database/database_fixture.h"
#include "core/services/document_parser/pagrix_document_parser_service.h"
#include "core/services/llm/llm_service.h"
#include "features/profile/data/profile_repository_impl.h"
#include "support/run_task.h"

namespace tandiq::test {

// The AI client as the profile sees it: the résumé analysis answers the
// replies queued, each a text or an error, and keeps every résumé text sent.
class ScriptedSkillsLlm final : public LlmService {
public:
    void reply(QString text) { replies_.push_back({std::move(text), nullptr}); }
    template <class E>
    void fail(E error) {
        replies_.push_back({QString(), std::make_exception_ptr(std::move(error))});
    }

    QCoro::Task<QString> extractResumeSkills(QString text) override {
        sent.push_back(text);
        if (replies_.empty()) {
            throw std::logic_error("no skills reply scripted");
        }
        const auto next = replies_.front();
        replies_.pop_front();
        if (next.second) {
            std::rethrow_exception(next.second);
        }
        co_return next.first;
    }

    QCoro::Task<> warmUp() override { co_return; }
    Stream<QString> answer(QString, QString) override { return unexpected(); }
    Stream<QString> summarize(QString) override { return unexpected(); }
    QCoro::Task<QString> practice(QString, QString) override {
        throw std::logic_error("the profile asks for no practice");
        co_return QString();
    }
    QCoro::Task<QString> transcribeAudio(QByteArray, QString) override {
        throw std::logic_error("the profile asks for no transcript");
        co_return QString();
    }

    std::vector<QString> sent;

private:
    static Stream<QString> unexpected() {
        return Stream<QString>::error(
            std::make_exception_ptr(std::logic_error("the profile streams nothing")));
    }

    std::deque<std::pair<QString, std::exception_ptr>> replies_;
};

// A skill of the given category ("technical" unless told).
inline Skill skillOf(QString name, std::optional<QString> category = QStringLiteral("technical")) {
    return Skill{std::move(name), QString(), std::move(category)};
}

// An AI reply with one skill (Kafka, "tools") and 8 years, inside other text.
inline const QString kSkillsReply = QStringLiteral(
    R"(Here you go: {"skills":[{"name":"Kafka","evidence":"ran it","category":"tools"}],"experienceYears":8} done)");

// A real database, the real PDF reader and a scripted AI client under the
// real repository; files for uploads go to a folder of the test's own.
class ProfileTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        repository = std::make_shared<ProfileRepositoryImpl>(
            db,
            std::make_shared<PagrixDocumentParserService>(QStringLiteral(TANDIQ_PDF_TEXT_MODULE)),
            llm);
    }

    // Writes `bytes` to a file named `name` in the test's folder.
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = files.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }

    void put(const char* kind, const QString& name, const QString& content) {
        runTask(db->upsert(db->contextDocuments(),
                           ContextDocumentsCompanion::insert(QString::fromUtf8(kind), name, content,
                                                             QDateTime::currentDateTime())));
    }

    // The stored row of a kind, if any.
    std::optional<ContextDocument> row(const char* kind) {
        return runTask(db->selectSingleOrNull(
            db->contextDocuments(),
            where(QStringLiteral("\"kind\" = ?"), {QString::fromUtf8(kind)})));
    }

    Profile stored() { return runTask(repository->getProfile()).value(); }

    QTemporaryDir files;
    std::shared_ptr<ScriptedSkillsLlm> llm = std::make_shared<ScriptedSkillsLlm>();
    std::shared_ptr<ProfileRepositoryImpl> repository;
};

}  // namespace tandiq::test
