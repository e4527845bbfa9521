#include "features/history/presentation/history_pages.h"

#include "core/async/detach.h"
#include "core/navigation/page_registry.h"
#include "features/history/presentation/qml_history.h"
#include "features/history/presentation/qml_session_detail.h"

namespace tandiq {
namespace {

// A page's holder and the object its QML reads, closed with the page.
template <class C, class ViewModel>
class CubitPageHolder final : public PageHolder {
public:
    CubitPageHolder(std::shared_ptr<C> cubit, std::unique_ptr<ViewModel> viewModel)
        : cubit_(std::move(cubit)), viewModel_(std::move(viewModel)) {}

    QObject* viewModel() override { return viewModel_.get(); }
    QCoro::Task<> close() override { return cubit_->close(); }

private:
    std::shared_ptr<C> cubit_;
    std::unique_ptr<ViewModel> viewModel_;
};

// The detail page's holder: it also stops following the session's coaching.
class DetailPageHolder final : public PageHolder {
public:
    DetailPageHolder(std::shared_ptr<SessionDetailCubit> cubit,
                     std::unique_ptr<qml::SessionDetail> viewModel)
        : cubit_(std::move(cubit)), viewModel_(std::move(viewModel)) {}

    QObject* viewModel() override { return viewModel_.get(); }
    QCoro::Task<> close() override {
        co_await viewModel_->closeCoaching();
        co_await cubit_->close();
    }

private:
    std::shared_ptr<SessionDetailCubit> cubit_;
    std::unique_ptr<qml::SessionDetail> viewModel_;
};

QUrl pageUrl(const char* name) {
    return QUrl(QStringLiteral("qrc:/tandiq/Tandiq/History/") + QString::fromLatin1(name) +
                QStringLiteral(".qml"));
}

}  // namespace

void registerHistoryPages(PageRegistry& pages, HistoryPageServices services) {
    PageHolderSpec list;
    list.createAtOnce = true;
    list.create = [services](const PageMatch&) -> std::unique_ptr<PageHolder> {
        std::shared_ptr<HistoryCubit> cubit = services.historyHolder();
        auto viewModel = std::make_unique<qml::History>(cubit, services.texts);
        detach(cubit->load());
        return std::make_unique<CubitPageHolder<HistoryCubit, qml::History>>(std::move(cubit),
                                                                             std::move(viewModel));
    };
    pages.set(QStringLiteral("HistoryPage"), PageSpec{pageUrl("HistoryPage"), list});

    PageHolderSpec detail;
    detail.createAtOnce = true;
    detail.create = [services](const PageMatch& match) -> std::unique_ptr<PageHolder> {
        std::shared_ptr<SessionDetailCubit> cubit = services.detailHolder();
        std::unique_ptr<SessionCoachingSource> coaching =
            services.coaching ? services.coaching()->open(match.id()) : nullptr;
        auto viewModel =
            std::make_unique<qml::SessionDetail>(cubit, services.texts, std::move(coaching));
        detach(cubit->load(match.id()));
        return std::make_unique<DetailPageHolder>(std::move(cubit), std::move(viewModel));
    };
    pages.set(QStringLiteral("SessionDetailPage"), PageSpec{pageUrl("SessionDetailPage"), detail});
}

}  // namespace tandiq
