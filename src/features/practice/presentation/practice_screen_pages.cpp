/*
 * Ties four practice screens to their QML files and to the holders behind them. Each registration
 * goes through the same two helpers: pageWith builds the QML address, and holderPerVisit wraps a
 * cubit factory and a load call into a spec that runs anew for every visit. The home, topics and
 * history screens ignore the route; the day screen takes its id from it.
 */
#include "features/practice/presentation/practice_screen_pages.h"

#include "core/async/detach.h"
#include "core/navigation/page_registry.h"
#include "features/practice/presentation/cubit_page_holder.h"
#include "features/practice/presentation/qml_practice_day.h"
#include "features/practice/presentation/qml_practice_history.h"
#include "features/practice/presentation/qml_practice_home.h"
#include "features/practice/presentation/qml_topics.h"

namespace tandiq {
namespace {

// The QML file must carry the page's name: "TopicsPage" gives
// qrc:/tandiq/Tandiq/Practice/TopicsPage.qml.
PageSpec pageWith(const QString& name, PageHolderSpec holder) {
    return PageSpec{
        QUrl(QStringLiteral("qrc:/tandiq/Tandiq/Practice/") + name + QStringLiteral(".qml")),
        std::move(holder)};
}

// A holder made as the page is shown, whose loading starts at once.
template <class C, class View>
PageHolderSpec holderPerVisit(std::function<std::shared_ptr<C>()> make,
                              std::function<QCoro::Task<>(C&, const PageMatch&)> load) {
    PageHolderSpec spec;
    spec.createAtOnce = true;
    // Both functions are captured by copy, because the spec is stored and called long after
    // registration has returned.
    spec.create = [make, load](const PageMatch& match) -> std::unique_ptr<PageHolder> {
        auto holder = std::make_unique<CubitPageHolder<C, View>>(make());
        // The load is detached, so the page gets its holder without waiting for data. The holder
        // exists first, so its view is already there when the load changes the cubit's state.
        detach(load(holder->cubit(), match));
        return holder;
    };
    return spec;
}

}  // namespace

void registerPracticeScreenPages(PageRegistry& pages, PracticeScreenHolders holders) {
    pages.set(QStringLiteral("PracticeHomePage"),
              pageWith(QStringLiteral("PracticeHomePage"),
                       holderPerVisit<PracticeHomeCubit, qml::PracticeHome>(
                           holders.home, [](PracticeHomeCubit& cubit, const PageMatch&) {
                               return cubit.load();
                           })));
    pages.set(QStringLiteral("TopicsPage"),
              pageWith(QStringLiteral("TopicsPage"),
                       holderPerVisit<TopicsCubit, qml::Topics>(
                           holders.topics,
                           [](TopicsCubit& cubit, const PageMatch&) { return cubit.load(); })));
    pages.set(QStringLiteral("PracticeHistoryPage"),
              pageWith(QStringLiteral("PracticeHistoryPage"),
                       holderPerVisit<PracticeHistoryCubit, qml::PracticeHistory>(
                           holders.history, [](PracticeHistoryCubit& cubit, const PageMatch&) {
                               return cubit.load();
                           })));
    pages.set(QStringLiteral("PracticeDayPage"),
              pageWith(QStringLiteral("PracticeDayPage"),
                       holderPerVisit<PracticeDayCubit, qml::PracticeDay>(
                           holders.day, [](PracticeDayCubit& cubit, const PageMatch& match) {
                               // The id is read in the call itself, not after a wait, so each
                               // visit loads the day its own route names.
                               return cubit.load(match.id());
                           })));
}

}  // namespace tandiq
