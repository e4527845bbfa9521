#include <gtest/gtest.h>

#include <QTest>
#include <cmath>

#include "ui_support/screens_harness.h"

namespace tandiq {
namespace {

using testing::QuickHarness;
using testing::ScreensHarness;

const AuthUser kAnn{QStringLiteral("ann@example.com"), QStringLiteral("u1"), QString()};

// One rendered frame of a cross-fade: how opaque the page coming in and the
// page going out are.
struct FadeFrame {
    double coming;
    double going;
};

// Samples of a running cross-fade, taken while the event loop runs its
// animation, until the page going out has gone. `coming` and `going` read the two opacities (a
// negative value for a page no longer there).
std::vector<FadeFrame> recordCrossFade(const std::function<double()>& coming,
                                       const std::function<double()>& going) {
    std::vector<FadeFrame> frames;
    QuickHarness::waitFor([&] {
        const double out = going();
        if (out <= 0) {
            return true;
        }
        frames.push_back({coming(), out});
        return false;
    });
    return frames;
}

// The page coming in fades in with an ease-out curve (1 - (1 - t)^3) while
// the one going out fades out linearly (1 - t): mid-fade, both are partly
// shown and each frame satisfies coming = 1 - going^3.
void expectCrossFade(const std::vector<FadeFrame>& frames) {
    int midFade = 0;
    for (const FadeFrame& frame : frames) {
        if (frame.going > 0.05 && frame.going < 0.95) {
            ++midFade;
            EXPECT_NEAR(frame.coming, 1 - std::pow(frame.going, 3), 0.02)
                << "going " << frame.going;
        }
    }
    EXPECT_GE(midFade, 2) << "the page going out stays and fades over several frames";
}

double opacityOf(QQuickItem* item) {
    return item ? item->opacity() : -1;
}

TEST(PageTransition, TheRootPageLeftFadesOutWhileTheNextFadesIn) {
    ScreensHarness screens;
    ASSERT_TRUE(screens.start({1280, 800})) << screens.quick().lastErrors().toStdString();
    ASSERT_TRUE(screens.waitForPath("/sign-in"));
    QQuickItem* root = screens.quick().find("rootPage");
    auto slot = [root] { return root->property("current").value<QQuickItem*>(); };
    QQuickItem* signInSlot = slot();
    ASSERT_NE(signInSlot, nullptr);
    QQuickItem* signInPage = signInSlot->property("item").value<QQuickItem*>();

    ASSERT_TRUE(screens.signInAs(kAnn));
    ASSERT_TRUE(QuickHarness::waitFor([&] { return screens.router().path() == "/mode"; }));
    QQuickItem* modeSlot = slot();
    ASSERT_NE(modeSlot, signInSlot);
    EXPECT_EQ(signInSlot->property("item").value<QQuickItem*>(), signInPage)
        << "the sign-in page stays while it fades";
    EXPECT_FALSE(signInSlot->isEnabled()) << "a page going out takes no input";

    const auto frames =
        recordCrossFade([&] { return modeSlot->opacity(); },
                        [&] { return signInSlot->isVisible() ? signInSlot->opacity() : -1; });
    expectCrossFade(frames);
    EXPECT_TRUE(QuickHarness::waitFor([&] {
        return signInSlot->property("item").value<QQuickItem*>() == nullptr;
    })) << "the page is released once it has faded out";
    EXPECT_DOUBLE_EQ(modeSlot->opacity(), 1);
}

TEST(PageTransition, AShellPageLeftFadesOutWhileTheNextFadesIn) {
    ScreensHarness screens;
    ASSERT_TRUE(screens.start({1280, 800})) << screens.quick().lastErrors().toStdString();
    ASSERT_TRUE(screens.signInAs(kAnn));
    screens.mode().setMode(AppMode::live);
    screens.router().go("/history");
    ASSERT_TRUE(screens.waitForPath("/history"));
    QuickHarness& quick = screens.quick();

    screens.router().go("/profile");
    ASSERT_EQ(screens.router().path(), "/profile");
    const QString coming = "page:" + screens.router().shellPages()->top()->key();
    QQuickItem* leaving = nullptr;
    ASSERT_TRUE(QuickHarness::waitFor([&] {
        for (QQuickItem* item : quick.findAll("leavingPage:/history")) {
            leaving = item;
        }
        return leaving != nullptr;
    })) << "the history page stays while it fades";
    QPointer<QQuickItem> going(leaving);

    const auto frames = recordCrossFade([&] { return opacityOf(quick.find(coming)); },
                                        [&] { return going ? going->opacity() : -1; });
    expectCrossFade(frames);
    EXPECT_TRUE(QuickHarness::waitFor([&] {
        return quick.findAll("leavingPage:/history").isEmpty();
    })) << "the page is released once it has faded out";
    EXPECT_DOUBLE_EQ(quick.find(coming)->opacity(), 1);
}

}  // namespace
}  // namespace tandiq
