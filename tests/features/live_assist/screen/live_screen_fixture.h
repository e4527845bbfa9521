/*
 * Starts the app's real screens, signs a user in and opens the live page, then gives tests short
 * ways to drive the holder and look at what is drawn. A test calls open first, since the lookups
 * need a running window. Input goes in through live() or quick(), and the effect is read with the
 * helpers that wait, because the screen follows the holder with a delay.
 */
#pragma once

#include "features/practice/qstring_printer.h"

#include <gtest/gtest.h>

#include <QTest>

#include "features/live_assist/presentation/review_notice_cubit.h"
#include "ui_support/find_item.h"
#include "ui_support/screens_harness.h"

namespace tandiq::test {

using testing::QuickHarness;
using testing::ScreensHarness;

// The real screens signed in, in live mode, on the live page, with the live
// holder over fakes the test drives (screens.live).
class LiveScreen : public ::testing::Test {
protected:
    void open(QSize size) {
        // Registered before the screens start, so they are built over the notice that the test
        // holds and can change.
        screens.locator().registerSingleton<ReviewNoticeCubit>(review);
        ASSERT_TRUE(screens.start(size)) << screens.quick().lastErrors().toStdString();
        ASSERT_TRUE(screens.signInAs(
            AuthUser{QStringLiteral("ann@example.com"), QStringLiteral("u1"), QString()}));
        screens.mode().setMode(AppMode::live);
        screens.router().go(QStringLiteral("/"));
        ASSERT_TRUE(screens.waitForPath(QStringLiteral("/")));
        ASSERT_NE(shown("liveAssistPage"), nullptr);
    }

    LiveWorld& live() { return screens.live; }
    QuickHarness& quick() { return screens.quick(); }
    // Looks once and may give null or a hidden item, which suits checks that something is gone.
    // shown() waits for the item to be on screen.
    QQuickItem* item(const QString& name) { return screens.quick().find(name); }
    QQuickItem* shown(const QString& name) { return screens.waitForShown(name); }
    static bool waitFor(const std::function<bool()>& condition) {
        return QuickHarness::waitFor(condition);
    }
    // An item that never shows gives a readable placeholder instead of a null access, so a failed
    // comparison names it.
    QString textOf(const QString& name) {
        QQuickItem* found = shown(name);
        return found ? found->property("text").toString()
                     : QStringLiteral("<%1 not shown>").arg(name);
    }
    bool textIs(const QString& name, const QString& text) {
        // The item is looked up again on each try, so one that the screen replaces meanwhile is
        // still found.
        return waitFor([&] { return textOf(name) == text; });
    }

    // Until the prep fields' labels have floated to where their text puts them.
    void waitForFloatingLabels() {
        for (const char* field : {"prepCompany", "prepRole"}) {
            QQuickItem* label = testing::findItem(shown(field), "floatingLabel");
            const bool floats = shown(field)->property("labelFloats").toBool();
            // A label that does not float passes at once. The wait keeps screenshots from catching
            // a label halfway.
            waitFor([&] { return !floats || label->y() == 8; });
        }
    }

    // A listening session with a card whose answer arrives in pieces; the
    // newest card is still streaming.
    void streamCards() {
        InterviewPrep prep = LiveWorld::readyPrep();
        prep.company = QStringLiteral("Acme");
        prep.role = QStringLiteral("Backend engineer");
        live().cubit->updatePrep(prep);
        live().cubit->start();
        processPostedEvents();
        live().send(ListeningReady{});
        // This opens the first card, which is answered by request 0.
        live().hear(QStringLiteral("Can you tell me about a time you scaled a service?"), 0, 2);
        live().reply(0,
                     QStringLiteral("Skills: Kafka, Postgres, Go\n- **Situation:** checkout "
                                    "timed out at peak\n- **Action:** moved writes to a queue\n"));
        live().reply(0, QStringLiteral("- **Result:** p99 fell from 4 s to 300 ms"));
        live().finish(0);
        // This starts 28 s after the first question ended, too late to merge, so it opens a second
        // card with request 1. Requests count up from the oldest, while the cards on screen count
        // from the newest, so request 1 fills qaCard0.
        live().hear(QStringLiteral("How would you find the slowest queries?"), 30, 32);
        live().reply(1, QStringLiteral("Skills: SQL, Postgres, Observability\n"
                                       "- **First:** turn on pg_stat_statements\n"
                                       "```sql\nSELECT query, mean_exec_time\nFROM "
                                       "pg_stat_statements\nORDER BY mean_exec_time DESC\n"
                                       "LIMIT 5;\n```\n- Then read the plans with EXPLAIN"));
        // Request 1 is left open. A test that needs it done calls finish(1).
        live().reply(1, QStringLiteral(" ANALYZE"));
    }

    ScreensHarness screens;
    std::shared_ptr<ReviewNoticeCubit> review = ReviewNoticeCubit::create();
};

}  // namespace tandiq::test
