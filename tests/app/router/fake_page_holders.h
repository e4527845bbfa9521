#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "core/navigation/page_registry.h"

namespace tandiq::test {

// A log of what the fake holders of the pages did, in order:
// "make HistoryPage", "load SessionDetailPage 5", "close HistoryPage".
struct HolderLog {
    std::vector<QString> events;
};

class FakePageHolder final : public PageHolder {
public:
    FakePageHolder(QString page, std::shared_ptr<HolderLog> log)
        : page_(std::move(page)), log_(std::move(log)) {
        viewModel_.setObjectName(page_);
    }
    QObject* viewModel() override { return &viewModel_; }
    QCoro::Task<> close() override {
        log_->events.push_back(QStringLiteral("close ") + page_);
        co_return;
    }

private:
    QString page_;
    std::shared_ptr<HolderLog> log_;
    QObject viewModel_;
};

// A registry in which each listed page has a fake holder that logs being
// made, loaded (with the id, and the session's query "minutes" as given) and
// closed.
inline std::shared_ptr<PageRegistry> fakePages(std::shared_ptr<HolderLog> log,
                                               const QStringList& withHolders,
                                               const QStringList& madeAtOnce = {}) {
    auto registry = std::make_shared<PageRegistry>();
    for (const QString& page : withHolders) {
        PageHolderSpec holder;
        holder.createAtOnce = madeAtOnce.contains(page);
        holder.create = [page, log](const PageMatch& match) -> std::unique_ptr<PageHolder> {
            log->events.push_back(QStringLiteral("make ") + page);
            QString load = QStringLiteral("load ") + page;
            if (match.pathParameters.contains(QStringLiteral("id"))) {
                load += QStringLiteral(" ") + QString::number(match.id());
            }
            if (page == QStringLiteral("PracticeSessionPage")) {
                load += QStringLiteral(" ") +
                        match.queryValue(QStringLiteral("minutes")).value_or(QStringLiteral("-"));
            }
            log->events.push_back(load);
            return std::make_unique<FakePageHolder>(page, log);
        };
        registry->set(page, PageSpec{QUrl(QStringLiteral("qrc:/") + page + ".qml"), holder});
    }
    return registry;
}

}  // namespace tandiq::test
