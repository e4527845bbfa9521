#include "features/history/presentation/history_pages.h"

#include "core/async/detach.h"
#include "core/di/service_locator.h"
#include "core/l10n/app_localizations_delegate.h"
#include "core/navigation/page_registry.h"
#include "features/history/presentation/history_cubit.h"
#include "features/history/presentation/qml_history.h"
#include "features/history/presentation/qml_session_detail.h"
#include "features/history/presentation/session_detail_cubit.h"
#include "features/history/presentation/session_report.h"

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

}  // namespace

void registerHistoryPages(PageRegistry& pages, ServiceLocator& services) {
    // The cards' texts come from the table the screens' localisation scope
    // loads too.
    const std::shared_ptr<const AppLocalizations> texts =
        AppLocalizationsDelegate::load(QStringLiteral("en"));
    const QString feature = QStringLiteral("History");

    // The locator outlives the registry, one of its singletons.
    PageHolderSpec list;
    list.createAtOnce = true;
    list.create = [&services, texts](const PageMatch&) -> std::unique_ptr<PageHolder> {
        std::shared_ptr<HistoryCubit> cubit = services.get<HistoryCubit>();
        auto viewModel = std::make_unique<qml::History>(cubit, texts);
        detach(cubit->load());
        return std::make_unique<CubitPageHolder<HistoryCubit, qml::History>>(std::move(cubit),
                                                                             std::move(viewModel));
    };
    pages.setModulePage(feature, QStringLiteral("HistoryPage"), list);

    PageHolderSpec detail;
    detail.createAtOnce = true;
    detail.create = [&services, texts](const PageMatch& match) -> std::unique_ptr<PageHolder> {
        std::shared_ptr<SessionDetailCubit> cubit = services.get<SessionDetailCubit>();
        std::unique_ptr<SessionCoachingSource> coaching =
            services.get<SessionCoachingSources>()->open(match.id());
        auto viewModel = std::make_unique<qml::SessionDetail>(cubit, texts, std::move(coaching));
        detach(cubit->load(match.id()));
        return std::make_unique<DetailPageHolder>(std::move(cubit), std::move(viewModel));
    };
    pages.setModulePage(feature, QStringLiteral("SessionDetailPage"), detail);
}

}  // namespace tandiq
