#pragma once

#include <QCoroTask>
#include <deque>
#include <exception>
#include <stdexcept>
#include <vector>

#include "core/async/clock.h"
#include "core/profile/profile_store.h"
#include "core/services/llm/llm_service.h"

namespace tandiq::test {

// An AI client for practice alone: the other requests are not expected.
class PracticeOnlyLlm : public LlmService {
public:
    QCoro::Task<> warmUp() override { co_return; }
    Stream<QString> answer(QString, QString) override { return unexpected(); }
    Stream<QString> summarize(QString) override { return unexpected(); }
    QCoro::Task<QString> extractResumeSkills(QString) override {
        throw std::logic_error("practice asks for no skills");
        co_return QString();
    }
    QCoro::Task<QString> transcribeAudio(QByteArray, QString) override {
        throw std::logic_error("practice asks for no transcript");
        co_return QString();
    }

private:
    static Stream<QString> unexpected() {
        return Stream<QString>::error(
            std::make_exception_ptr(std::logic_error("practice streams nothing")));
    }
};

// The AI endpoint as the practice repository sees it: replies given in order,
// each a text or an error; every request is kept.
class ScriptedLlm : public PracticeOnlyLlm {
public:
    struct Request {
        QString task;
        QString context;
    };

    void reply(QString text) { replies_.push_back({std::move(text), nullptr}); }
    template <class E>
    void fail(E error) {
        replies_.push_back({QString(), std::make_exception_ptr(std::move(error))});
    }

    QCoro::Task<QString> practice(QString task, QString context) override {
        requests.push_back({task, context});
        if (replies_.empty()) {
            throw std::logic_error("no reply scripted for " + task.toStdString());
        }
        const auto next = replies_.front();
        replies_.pop_front();
        if (next.second) {
            std::rethrow_exception(next.second);
        }
        co_return next.first;
    }

    std::size_t pending() const { return replies_.size(); }
    std::vector<Request> requests;

private:
    std::deque<std::pair<QString, std::exception_ptr>> replies_;
};

// The profile as stored; a failure can be switched on, and saved skill lists are kept.
class FakeProfiles : public ProfileStore {
public:
    QCoro::Task<Result<Profile>> readProfile() override {
        if (readFailure) {
            co_return *readFailure;
        }
        // A copy: co_return would move out of the member.
        Profile stored = profile;
        co_return stored;
    }
    QCoro::Task<Result<Profile>> saveSkills(std::vector<Skill> skills) override {
        if (saveFailure) {
            co_return *saveFailure;
        }
        saved.push_back(skills);
        profile.skills = std::move(skills);
        Profile stored = profile;
        co_return stored;
    }

    Profile profile;
    std::optional<Failure> readFailure;
    std::optional<Failure> saveFailure;
    std::vector<std::vector<Skill>> saved;
};

// Returns at once and remembers every wait asked for.
class RecordingSleeper : public Sleeper {
public:
    QCoro::Task<> sleep(std::chrono::milliseconds duration) override {
        waits.push_back(duration);
        co_return;
    }
    std::vector<std::chrono::milliseconds> waits;
};

inline Skill technicalSkill(QString name) {
    return Skill{std::move(name), QString(), QStringLiteral("technical")};
}

}  // namespace tandiq::test
