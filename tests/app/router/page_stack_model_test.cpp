/*
 * Takes one model through a series of locations and checks what show() keeps: pages shared at the
 * bottom keep their scopes, and those above are replaced. The matches come from the real route
 * table and the page specs from a registry of fakes, whose log tells when a holder closes. Each
 * step starts from the stack the previous one left, so their order matters.
 */
#include "app/router/page_stack_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "app/router/fake_page_holders.h"
#include "app/router/route_table.h"
#include "support/event_loop_helpers.h"

namespace tandiq {
namespace {

// The match is dereferenced unchecked, so the location must be one the route table knows.
QList<PageMatch> matchesFor(const char* location) {
    return matchLocation(Location::parse(location))->pages;
}

TEST(PageStackModel, KeepsTheCommonBottomAndReplacesTheRest) {
    auto log = std::make_shared<test::HolderLog>();
    auto registry = test::fakePages(log, {"PracticeHomePage", "PracticeHistoryPage"});
    PageStackModel model;
    // The tester follows the model's signals and aborts on a breach of the item model rules, so
    // wrong row changes fail even where no expectation looks at them.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto specFor = [&](const QString& page) { return registry->find(page); };

    model.show(matchesFor("/practice"), specFor);
    PageScope* home = model.at(0);
    // Makes the holder now; without one there would be no close to find in the log at the end.
    home->holder();
    model.show(matchesFor("/practice/history/4"), specFor);
    EXPECT_EQ(model.keys(), (QStringList{"/practice", "/practice/history", "/practice/history/4"}));
    EXPECT_EQ(model.at(0), home);
    EXPECT_EQ(model.data(model.index(2), PageStackModel::IsTopRole).toBool(), true);
    EXPECT_EQ(model.data(model.index(0), PageStackModel::IsTopRole).toBool(), false);
    EXPECT_EQ(model.data(model.index(1), PageStackModel::PageRole).toString(),
              "PracticeHistoryPage");
    EXPECT_EQ(model.data(model.index(0), PageStackModel::ComponentRole).toUrl(),
              QUrl("qrc:/PracticeHomePage.qml"));

    model.show(matchesFor("/practice/topics"), specFor);
    EXPECT_EQ(model.keys(), (QStringList{"/practice", "/practice/topics"}));
    EXPECT_EQ(model.at(0), home);
    EXPECT_EQ(model.data(model.index(0), PageStackModel::IsTopRole).toBool(), false);

    model.show(matchesFor("/practice"), specFor);
    EXPECT_EQ(model.data(model.index(0), PageStackModel::IsTopRole).toBool(), true);
    EXPECT_EQ(model.data(model.index(0), PageStackModel::ScopeRole).value<PageScope*>(), home);

    // This shares no key with /practice, so even the bottom page is replaced and its holder
    // closed.
    model.show(matchesFor("/history/2"), specFor);
    EXPECT_EQ(model.keys(), (QStringList{"/history", "/history/2"}));
    test::processPostedEvents();
    EXPECT_EQ(log->events.back(), "close PracticeHomePage");

    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.top(), nullptr);
    EXPECT_FALSE(model.data(model.index(0), PageStackModel::PageRole).isValid());
}

}  // namespace
}  // namespace tandiq
