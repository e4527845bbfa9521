/*
 * Keeps one report per session and hands out sources that each hold a copy of it. Open sources
 * register with their owner, so set() can push a new report to those of the same session, while a
 * later open() starts from the stored one.
 */
#pragma once

#include <map>
#include <vector>

#include "features/coaching/domain/session_report.h"

namespace tandiq::testing {

// The coaching the detail pages follow, as the test sets it: each session's
// report (none by default), changed live on the pages that show it; every
// Retry is kept.
class FakeSessionCoaching : public SessionCoachingSources {
public:
    void set(qint64 sessionId, SessionReport report) {
        reports_[sessionId] = report;
        for (Source* source : open_) {
            if (source->sessionId == sessionId) {
                source->show(report);
            }
        }
    }

    std::unique_ptr<SessionCoachingSource> open(qint64 sessionId) override {
        return std::make_unique<Source>(*this, sessionId);
    }

    std::vector<qint64> retries;

private:
    struct Source final : SessionCoachingSource {
        // For a session never set, operator[] stores and returns a default report. The owner keeps
        // this source's bare address, so the destructor must take it out again.
        Source(FakeSessionCoaching& owner, qint64 id) : owner(owner), sessionId(id) {
            report_ = owner.reports_[id];
            owner.open_.push_back(this);
        }
        ~Source() override { std::erase(owner.open_, this); }
        const SessionReport& report() const override { return report_; }
        void onChange(std::function<void()> changed) override { changed_ = std::move(changed); }
        void retry() override { owner.retries.push_back(sessionId); }
        QCoro::Task<> close() override { co_return; }
        // The report is replaced before the callback runs, so a listener that calls report() from
        // it reads the new one.
        void show(SessionReport report) {
            report_ = std::move(report);
            if (changed_) {
                changed_();
            }
        }

        FakeSessionCoaching& owner;
        qint64 sessionId;
        SessionReport report_;
        std::function<void()> changed_;
    };

    std::map<qint64, SessionReport> reports_;
    std::vector<Source*> open_;
};

}  // namespace tandiq::testing
