#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QString>
#include <ostream>

#include "app/startup/account_controls.h"

// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tandiq::test {

// Controls that write each call into one shared log, with the open
// database's name where a hook runs, so a test can read the whole order.
struct ControlLog {
    std::vector<QString> entries;
    // While this is unset, entries carry no suffix. Once set, it is asked at the time of each
    // add(), so "sync stop" becomes "sync stop @" and the name of the database open at that
    // moment.
    std::function<QString()> databaseName;
    void add(const QString& entry) {
        entries.push_back(databaseName ? entry + " @" + databaseName() : entry);
    }
};

class RecordingSync final : public SyncControl {
public:
    explicit RecordingSync(std::shared_ptr<ControlLog> log) : log_(std::move(log)) {}
    QCoro::Task<> start(std::chrono::milliseconds wait) override {
        log_->add(QStringLiteral("sync start %1ms").arg(wait.count()));
        co_return;
    }
    QCoro::Task<> stop() override {
        log_->add("sync stop");
        co_return;
    }

private:
    std::shared_ptr<ControlLog> log_;
};

class RecordingLiveAssist final : public LiveAssistControl {
public:
    explicit RecordingLiveAssist(std::shared_ptr<ControlLog> log) : log_(std::move(log)) {}
    QCoro::Task<> setPracticeMode(bool on) override {
        // Written straight to the entries, so it never has a database name; the flag appears as 1
        // or 0.
        log_->entries.push_back(QStringLiteral("live practice %1").arg(on));
        co_return;
    }
    QCoro::Task<> leaveAccount() override {
        log_->add("live leave");
        co_return;
    }
    QCoro::Task<> restart() override {
        log_->add("live restart");
        co_return;
    }

private:
    std::shared_ptr<ControlLog> log_;
};

class RecordingCoaching final : public CoachingControl {
public:
    explicit RecordingCoaching(std::shared_ptr<ControlLog> log) : log_(std::move(log)) {}
    QCoro::Task<> hold(bool on) override {
        log_->entries.push_back(QStringLiteral("coaching hold %1").arg(on));
        co_return;
    }
    QCoro::Task<> leaveAccount() override {
        log_->add("coaching leave");
        co_return;
    }
    QCoro::Task<> restart() override {
        log_->add("coaching restart");
        co_return;
    }

private:
    std::shared_ptr<ControlLog> log_;
};

class RecordingProfileSetup final : public ProfileSetupControl {
public:
    explicit RecordingProfileSetup(std::shared_ptr<ControlLog> log) : log_(std::move(log)) {}
    QCoro::Task<> load() override {
        log_->add("profile load");
        // The entry is logged before the throw, so a failed load still shows in the order. The
        // exception reaches the caller when it awaits the task.
        if (failing) {
            throw std::runtime_error("profile unreadable");
        }
        co_return;
    }
    bool failing = false;

private:
    std::shared_ptr<ControlLog> log_;
};

}  // namespace tandiq::test
