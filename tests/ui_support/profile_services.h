#pragma once

#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <memory>

#include "core/database/app_database.h"
#include "core/di/service_locator.h"
#include "core/services/llm/llm_service.h"

namespace tandiq::testing {

// The AI client of screen tests: the résumé analysis answers the replies the
// test queued, in order (without one it is refused); nothing else is asked.
class ScreenSkillsLlm final : public LlmService {
public:
    std::deque<QString> skillsReplies;
    std::vector<QString> skillsRequests;

    QCoro::Task<> warmUp() override;
    Stream<QString> answer(QString question, QString context) override;
    QCoro::Task<QString> practice(QString task, QString context) override;
    Stream<QString> summarize(QString context) override;
    QCoro::Task<QString> extractResumeSkills(QString text) override;
    QCoro::Task<QString> transcribeAudio(QByteArray wavBytes, QString prompt) override;
};

// What the profile page stands on in screen tests: a real database in a
// temporary folder, the real PDF reader, the listening settings and the
// profile's registrations, with the AI client above.
class ProfileServices {
public:
    ProfileServices();
    // Closes the database unless close() did.
    ~ProfileServices();

    // Closes the database, waiting on the event loop: call it while the
    // screens still stand, so their animations end with a window.
    void close();

    // Registers the database, the document parser, the AI client, the
    // listening settings, the profile's repository, use cases and holder, and
    // the voice profile over a device without the speaker model.
    void registerIn(ServiceLocator& locator);

    std::shared_ptr<AppDatabase> database() const { return database_; }
    ScreenSkillsLlm& llm() const { return *llm_; }
    QString folder() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
    std::shared_ptr<UserDatabaseExecutor> executor_;
    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<ScreenSkillsLlm> llm_ = std::make_shared<ScreenSkillsLlm>();
    bool closed_ = false;
};

}  // namespace tandiq::testing
