#include "ui_support/profile_services.h"

#include <stdexcept>

#include "app/di/register_profile.h"
#include "core/async/clock.h"
#include "core/database/scope/database_module.h"
#include "core/error/exceptions.h"
#include "core/services/document_parser/pagrix_document_parser_service.h"
#include "core/services/listening_settings/listening_settings_store.h"
#include "support/run_task.h"

namespace tandiq::testing {

QCoro::Task<> ScreenSkillsLlm::warmUp() {
    co_return;
}

Stream<QString> ScreenSkillsLlm::answer(QString, QString) {
    return Stream<QString>::error(std::make_exception_ptr(std::logic_error("no answers here")));
}

QCoro::Task<QString> ScreenSkillsLlm::practice(QString, QString) {
    throw std::logic_error("no practice here");
    co_return QString();
}

Stream<QString> ScreenSkillsLlm::summarize(QString) {
    return Stream<QString>::error(std::make_exception_ptr(std::logic_error("no summaries here")));
}

QCoro::Task<QString> ScreenSkillsLlm::extractResumeSkills(QString text) {
    skillsRequests.push_back(text);
    if (skillsReplies.empty()) {
        throw LlmException(503, QStringLiteral("No AI in this test."));
    }
    const QString reply = skillsReplies.front();
    skillsReplies.pop_front();
    co_return reply;
}

QCoro::Task<QString> ScreenSkillsLlm::transcribeAudio(QByteArray, QString) {
    throw std::logic_error("no transcripts here");
    co_return QString();
}

ProfileServices::ProfileServices()
    : executor_(makeUserDatabaseExecutor(folder_.path(), {})),
      database_(std::make_shared<AppDatabase>(executor_)) {}

ProfileServices::~ProfileServices() {
    close();
}

void ProfileServices::close() {
    if (!closed_) {
        closed_ = true;
        test::runTask(executor_->close());
    }
}

void ProfileServices::registerIn(ServiceLocator& locator) {
    locator.registerSingleton<AppDatabase>(database_);
    locator.registerSingleton<LlmService>(llm_);
    locator.registerSingleton<DocumentParserService>(
        std::make_shared<PagrixDocumentParserService>(QStringLiteral(TANDIQ_PDF_TEXT_MODULE)));
    locator.registerSingleton<ListeningSettingsStore>(
        std::make_shared<ListeningSettingsStore>(database_, std::make_shared<SystemClock>()));
    registerProfile(locator);
}

}  // namespace tandiq::testing
