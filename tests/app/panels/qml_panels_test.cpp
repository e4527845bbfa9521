/*
 * Tests the QML-facing panels object and its provider, which makes the object on the first request
 * and hands out the same one afterwards. Change signals arrive through the event loop, so the
 * tests wait for them before counting.
 */
#include "app/panels/qml_panels.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "support/event_loop_helpers.h"

namespace tandiq {
namespace {

TEST(QmlPanels, EachFieldSignalsOnlyWhenItChanges) {
    qml::PanelsProvider provider;
    EXPECT_FALSE(provider.created());
    qml::Panels* panels = provider.panels();
    EXPECT_TRUE(provider.created());
    EXPECT_EQ(provider.panels(), panels) << "one holder for the window";

    QSignalSpy width(panels, &qml::Panels::sidebarWidthChanged);
    QSignalSpy collapsed(panels, &qml::Panels::sidebarCollapsedChanged);
    QSignalSpy transcript(panels, &qml::Panels::transcriptWidthChanged);

    panels->setSidebarWidth(250);
    ASSERT_TRUE(test::waitUntil([&] { return width.count() == 1; }));
    EXPECT_DOUBLE_EQ(panels->sidebarWidth(), 250);
    // The repeated width should stay silent. The toggle after it serves as a marker: once its
    // signal is in and posted events are handled, a second width signal would have been counted.
    panels->setSidebarWidth(250);
    panels->toggleSidebar();
    ASSERT_TRUE(test::waitUntil([&] { return collapsed.count() == 1; }));
    test::processPostedEvents();
    EXPECT_EQ(width.count(), 1);
    EXPECT_EQ(transcript.count(), 0);
    EXPECT_TRUE(panels->sidebarCollapsed());
    EXPECT_DOUBLE_EQ(panels->fit(360, 900, 600, 160), 300);
}

TEST(QmlPanels, TheProviderClosesItsHolderWhenItGoes) {
    std::shared_ptr<PanelsCubit> cubit;
    {
        // The inner scope destroys the provider, while the outer shared pointer keeps the cubit
        // alive so that it can still be asked whether it is closed.
        qml::PanelsProvider provider;
        cubit = provider.panels()->cubit();
        EXPECT_FALSE(cubit->isClosed());
    }
    ASSERT_TRUE(test::waitUntil([&] { return cubit->isClosed(); }));
}

}  // namespace
}  // namespace tandiq
