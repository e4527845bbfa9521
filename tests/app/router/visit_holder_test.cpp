#include "core/navigation/visit_holder.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QStringList>

#include "core/async/cubit.h"
#include "support/event_loop_helpers.h"
#include "support/run_task.h"

namespace tandiq {
namespace {

// A visit's cubit that notes its close in the shared log.
class LoggedCubit final : public Cubit<int> {
public:
    explicit LoggedCubit(std::shared_ptr<QStringList> log) : Cubit(0), log_(std::move(log)) {}

    QCoro::Task<> close() override {
        log_->append(QStringLiteral("cubit"));
        co_await Cubit<int>::close();
    }

private:
    std::shared_ptr<QStringList> log_;
};

// A view model that also follows something of its own until the visit closes.
class LoggedViewModel final : public qml::VisitViewModel {
public:
    explicit LoggedViewModel(std::shared_ptr<QStringList> log) : log_(std::move(log)) {}

    QCoro::Task<> closeVisit() override {
        log_->append(QStringLiteral("view model"));
        co_return;
    }

private:
    std::shared_ptr<QStringList> log_;
};

// A view model whose first read failed: it says so as its cubit would.
class FailingViewModel final : public qml::VisitViewModel {
public:
    void fail(const QString& text) { showMessage(text); }
};

struct Visit {
    std::shared_ptr<QStringList> log = std::make_shared<QStringList>();
    std::shared_ptr<LoggedCubit> cubit = std::make_shared<LoggedCubit>(log);
    QPointer<LoggedViewModel> view = new LoggedViewModel(log);
    std::unique_ptr<CubitPageHolder<LoggedCubit>> holder =
        std::make_unique<CubitPageHolder<LoggedCubit>>(cubit, view.data());
};

TEST(VisitHolder, AViewModelNoPageTookGoesWithTheHolder) {
    Visit visit;
    EXPECT_EQ(visit.holder->viewModel(), visit.view.data());
    visit.holder.reset();
    EXPECT_TRUE(visit.view.isNull());
}

TEST(VisitHolder, AViewModelThePageTookStaysWithThePage) {
    Visit visit;
    QObject page;
    visit.view->stayWith(&page);
    visit.holder.reset();
    ASSERT_FALSE(visit.view.isNull()) << "the page still shows it while it fades out";
    EXPECT_EQ(visit.view->parent(), &page);
}

TEST(VisitHolder, ClosingEndsWhatTheViewModelFollowsThenTheCubit) {
    Visit visit;
    test::runTask(visit.holder->close());
    EXPECT_EQ(*visit.log, (QStringList{"view model", "cubit"}));
    EXPECT_TRUE(visit.cubit->isClosed());

    Visit gone;
    delete gone.view.data();
    test::runTask(gone.holder->close());
    EXPECT_EQ(*gone.log, QStringList{"cubit"}) << "a view model its page already deleted";
}

// The visit starts a frame before its page is made: a failure of its first
// read reaches the page once the page has taken the view model over, not
// before and not twice.
TEST(VisitHolder, AMessageSentBeforeThePageListensReachesThePageOnceItTookTheViewModel) {
    QObject page;
    FailingViewModel view;
    view.fail(QStringLiteral("old news"));
    view.fail(QStringLiteral("Database error: unreadable"));
    QSignalSpy shown(&view, &qml::VisitViewModel::messageShown);
    view.stayWith(&page);
    EXPECT_EQ(shown.size(), 0) << "not before the page's own handlers are in place";
    ASSERT_TRUE(test::waitUntil([&] { return shown.size() == 1; }));
    EXPECT_EQ(shown.at(0).at(0).toString(), "Database error: unreadable");
    test::processPostedEvents();
    EXPECT_EQ(shown.size(), 1);

    view.fail(QStringLiteral("Notes saved"));
    EXPECT_EQ(shown.size(), 2) << "once taken over, a message goes out at once";
}

TEST(VisitHolder, AMessageSomethingListensToGoesOutAtOnce) {
    FailingViewModel view;
    QSignalSpy shown(&view, &qml::VisitViewModel::messageShown);
    view.fail(QStringLiteral("Database error"));
    EXPECT_EQ(shown.size(), 1);
}

}  // namespace
}  // namespace tandiq
