#include "features/practice/presentation/practice_pages.h"

#include "core/async/detach.h"
#include "core/di/service_locator.h"
#include "core/navigation/page_match.h"
#include "core/navigation/page_registry.h"
#include "features/practice/presentation/cubit_page_holder.h"
#include "features/practice/presentation/qml_practice_day.h"
#include "features/practice/presentation/qml_practice_history.h"
#include "features/practice/presentation/qml_practice_home.h"
#include "features/practice/presentation/qml_practice_session.h"
#include "features/practice/presentation/qml_topics.h"

namespace tandiq {
namespace {

class PracticeSessionPageHolder final : public PageHolder {
public:
    explicit PracticeSessionPageHolder(std::shared_ptr<PracticeSessionCubit> cubit)
        : cubit_(std::move(cubit)), viewModel_(cubit_) {}

    QObject* viewModel() override { return &viewModel_; }
    QCoro::Task<> close() override { return cubit_->close(); }

private:
    std::shared_ptr<PracticeSessionCubit> cubit_;
    qml::PracticeSessionViewModel viewModel_;
};

// A holder made by the locator as the page is shown, whose loading starts at
// once. The locator outlives the registry, one of its singletons.
template <class C, class View>
PageHolderSpec holderPerVisit(ServiceLocator& services,
                              std::function<QCoro::Task<>(C&, const PageMatch&)> load) {
    PageHolderSpec spec;
    spec.createAtOnce = true;
    spec.create = [&services, load](const PageMatch& match) -> std::unique_ptr<PageHolder> {
        auto holder = std::make_unique<CubitPageHolder<C, View>>(services.get<C>());
        detach(load(holder->cubit(), match));
        return holder;
    };
    return spec;
}

PageHolderSpec sessionPerVisit(ServiceLocator& services) {
    return PageHolderSpec{
        .createAtOnce = true,
        .create = [&services](const PageMatch& match) -> std::unique_ptr<PageHolder> {
            std::shared_ptr<PracticeSessionCubit> cubit = services.get<PracticeSessionCubit>();
            auto holder = std::make_unique<PracticeSessionPageHolder>(cubit);
            detach(cubit->begin(match.id(), sessionMinutes(match)));
            return holder;
        },
    };
}

}  // namespace

qint64 sessionMinutes(const PageMatch& match) {
    const std::optional<QString> minutes = match.queryValue(QStringLiteral("minutes"));
    return minutes ? parseWholeNumber(*minutes).value_or(30) : 30;
}

void registerPracticePages(PageRegistry& pages, ServiceLocator& services) {
    const QString feature = QStringLiteral("Practice");
    pages.setModulePage(feature, QStringLiteral("PracticeSessionPage"), sessionPerVisit(services));
    pages.setModulePage(
        feature, QStringLiteral("PracticeHomePage"),
        holderPerVisit<PracticeHomeCubit, qml::PracticeHome>(
            services, [](PracticeHomeCubit& cubit, const PageMatch&) { return cubit.load(); }));
    pages.setModulePage(
        feature, QStringLiteral("TopicsPage"),
        holderPerVisit<TopicsCubit, qml::Topics>(
            services, [](TopicsCubit& cubit, const PageMatch&) { return cubit.load(); }));
    pages.setModulePage(
        feature, QStringLiteral("PracticeHistoryPage"),
        holderPerVisit<PracticeHistoryCubit, qml::PracticeHistory>(
            services, [](PracticeHistoryCubit& cubit, const PageMatch&) { return cubit.load(); }));
    pages.setModulePage(feature, QStringLiteral("PracticeDayPage"),
                        holderPerVisit<PracticeDayCubit, qml::PracticeDay>(
                            services, [](PracticeDayCubit& cubit, const PageMatch& match) {
                                return cubit.load(match.id());
                            }));
}

}  // namespace tandiq
