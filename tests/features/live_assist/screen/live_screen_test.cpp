#include "live_screen_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJSValue>
#include <QKeyEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextDocument>

#include "core/ui/style/palette.h"
#include "features/live_assist/presentation/qml_live_assist.h"
#include "features/live_assist/presentation/tap_watcher.h"
#include "ui_support/find_item.h"

namespace tandiq::test {
namespace {

// The items named `name` below `root` that are on screen.
QList<QQuickItem*> shownBelow(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> found;
    testing::collectItems(root, name, found, false);
    QList<QQuickItem*> shown;
    for (QQuickItem* item : found) {
        if (QuickHarness::isShown(item)) {
            shown.push_back(item);
        }
    }
    return shown;
}

TEST_F(LiveScreen, StatusTextLightAndRoleLineFollowTheHolder) {
    open({1280, 800});
    // The page reports the application going away and coming back.
    QQuickItem* page = shown("liveAssistPage");
    for (const char* hook : {"onAway", "onBack"}) {
        EXPECT_TRUE(page->property(hook).value<QJSValue>().isCallable()) << hook;
    }
    live().guard->resumedAnswer = true;  // as if listening had been interrupted
    QMetaObject::invokeMethod(page, "back");
    EXPECT_TRUE(waitFor([&] {
        QQuickItem* bar = item("snackBar");
        return bar && QuickHarness::isShown(bar) &&
               bar->property("text").toString() == "Listening paused while you were away";
    }));
    live().guard->resumedAnswer = false;
    EXPECT_TRUE(textIs("statusText", "Not listening"));
    EXPECT_NE(shown("startButton"), nullptr);
    EXPECT_NE(shown("prepPanel"), nullptr);

    InterviewPrep prep = LiveWorld::readyPrep();
    prep.company = QStringLiteral(" Acme ");
    prep.role = QStringLiteral("Backend engineer");
    live().cubit->updatePrep(prep);
    live().cubit->start();
    EXPECT_TRUE(textIs("statusText", QString::fromUtf8("Loading speech model…")));
    live().send(ListeningReady{});
    EXPECT_TRUE(textIs("statusText", "On air, listening"));
    EXPECT_TRUE(textIs("roleLine", "Backend engineer at Acme"));
    EXPECT_NE(shown("stopButton"), nullptr);
    EXPECT_NE(shown("readyNote"), nullptr) << "live without cards";
    EXPECT_EQ(item("statusLight")->property("lightState").toInt(), 2);

    quick().resize({440, 420});
    EXPECT_TRUE(
        textIs("statusText", QString::fromUtf8("On air, listening · Backend engineer at Acme")));
    EXPECT_FALSE(QuickHarness::isShown(item("roleLine")));

    live().send(ListeningCloudUnavailable{});
    EXPECT_TRUE(textIs("statusText",
                       QString::fromUtf8("Speech isn't available right now. Try again shortly. · "
                                         "Backend engineer at Acme")));

    live().failListen(QStringLiteral("Microphone lost"));
    quick().resize({1280, 800});
    EXPECT_TRUE(waitFor([&] { return item("statusLight")->property("lightState").toInt() == 3; }));
    EXPECT_NE(shown("prepPanel"), nullptr) << "failure shows the prep again";
    EXPECT_TRUE(
        waitFor([&] { return item("snackBar") && QuickHarness::isShown(item("snackBar")); }));
}

TEST_F(LiveScreen, LayoutsAtTheSizeClassEdgesAndTheTranscriptWidths) {
    open({1025, 800});
    // Expanded: the strip beside the answers; opening gives the pane at the
    // stored width fitted to the room left by the sidebar.
    QQuickItem* strip = shown("transcriptStrip");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->width(), 44);
    ASSERT_TRUE(quick().click(strip->findChild<QQuickItem*>("transcriptToggle")));
    QQuickItem* handle = shown("transcriptHandle");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->width(), 340);

    // Dragging the strip 50 to the left widens the pane to 390; far right
    // stores the least width.
    const auto dragStrip = [&](double dx) {
        return quick().drag(item("transcriptHandle")->findChild<QQuickItem*>("resizeStrip"), dx);
    };
    ASSERT_TRUE(dragStrip(-50));
    EXPECT_TRUE(waitFor([&] { return item("transcriptHandle")->width() == 390; }));
    ASSERT_TRUE(dragStrip(200));
    EXPECT_TRUE(waitFor([&] { return item("transcriptHandle")->width() == 240; }))
        << "at least 240";

    // At 1280 the page has 1280 - 212 = 1068, so up to 648 for the pane: the
    // stored 640 (the most) shows whole.
    quick().resize({1280, 800});
    for (int drag = 0; drag < 3; ++drag) {
        ASSERT_TRUE(waitFor([&] { return shown("transcriptHandle") != nullptr; }));
        ASSERT_TRUE(dragStrip(-200));
    }
    EXPECT_TRUE(waitFor([&] { return item("transcriptHandle")->width() == 640; }));
    // 1100 - 212 = 888 keeps 420 for the answers: 468.
    quick().resize({1100, 800});
    EXPECT_TRUE(waitFor(
        [&] { return shown("transcriptHandle") && item("transcriptHandle")->width() == 468; }));

    // 1024 and below: one column, the pane under the answers in a quarter.
    for (const QSize size : {QSize(1024, 800), QSize(600, 800), QSize(599, 800), QSize(440, 420)}) {
        quick().resize(size);
        QQuickItem* pane = nullptr;
        ASSERT_TRUE(waitFor([&] {
            pane = shown("transcriptPane");
            return pane && item("transcriptHandle") == nullptr;
        })) << size.width();
        QQuickItem* content = item("liveContent");
        EXPECT_NEAR(pane->height(), (content->height() - 1) / 4, 1) << size.width();
        EXPECT_EQ(pane->width(), content->width()) << size.width();
    }
    ASSERT_TRUE(quick().click(shownBelow(shown("transcriptPane"), "transcriptToggle").value(0)));
    EXPECT_FALSE(QuickHarness::isShown(item("transcriptPane")));
    EXPECT_NE(shown("transcriptToggleBar"), nullptr);
}

TEST_F(LiveScreen, StreamingCardsWithChipsAndCodeAt1280x800And440x420) {
    open({1280, 800});
    InterviewPrep prep;
    prep.company = QStringLiteral("Acme");
    prep.role = QStringLiteral("Backend engineer");
    live().cubit->updatePrep(prep);
    live().repository->jobDescription = QStringLiteral("We run Kafka and Postgres at scale.");
    runTask(live().cubit->attachJobDescription(QStringLiteral("/tmp/acme-backend.pdf")));
    EXPECT_TRUE(waitFor([&] { return !QuickHarness::isShown(item("prepStartHint")); }));
    EXPECT_NE(shown("prepJdFile"), nullptr);
    waitForFloatingLabels();
    quick().saveScreenshot("live_prep_1280x800");

    streamCards();
    QQuickItem* newest = shown("qaCard0");
    ASSERT_NE(newest, nullptr);
    EXPECT_TRUE(newest->property("newest").toBool());
    EXPECT_FALSE(item("qaCard1")->property("newest").toBool());
    EXPECT_TRUE(QuickHarness::isShown(testing::findItem(newest, "streamingBar")));
    EXPECT_FALSE(QuickHarness::isShown(testing::findItem(item("qaCard1"), "streamingBar")));
    EXPECT_EQ(shownBelow(newest, "cueSkill").size(), 3);
    const QList<QQuickItem*> languages = shownBelow(newest, "codeLanguage");
    ASSERT_EQ(languages.size(), 1);
    EXPECT_EQ(languages.first()->property("text").toString(), "sql");
    // The card's gap: 24 after the newest card.
    EXPECT_NEAR(item("qaCard1")->parentItem()->y() - newest->parentItem()->y(),
                newest->height() + 24, 1);
    QTest::mouseMove(quick().window(), QPoint(5, 795));
    quick().saveScreenshot("live_cards_1280x800");

    ASSERT_TRUE(quick().click(shownBelow(newest, "copyCode").value(0)));
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "SELECT query, mean_exec_time\nFROM pg_stat_statements\nORDER BY mean_exec_time "
              "DESC\nLIMIT 5;");

    quick().resize({440, 420});
    ASSERT_TRUE(waitFor([&] { return item("qaCard0") && item("qaCard0")->width() < 440; }));
    quick().saveScreenshot("live_cards_440x420");

    live().finish(1);
    runTask(live().cubit->stop());
    processPostedEvents();
    EXPECT_NE(shown("prepPanel"), nullptr);
    waitForFloatingLabels();
    quick().saveScreenshot("live_prep_440x420");
}

TEST_F(LiveScreen, PrepPanelWritesEveryChangeThroughTheHolder) {
    open({1280, 800});
    EXPECT_NE(shown("prepTip"), nullptr);
    EXPECT_NE(shown("prepStartHint"), nullptr);
    EXPECT_NE(shown("prepNoVoice"), nullptr);

    ASSERT_TRUE(quick().click(shown("prepCompany")));
    quick().typeText("Acme");
    EXPECT_EQ(live().state().prep.company, "Acme");
    ASSERT_TRUE(quick().click(shown("prepRole")));
    quick().typeText("SRE");
    EXPECT_EQ(live().state().prep.role, "SRE");

    // A job description read from a file shows its chip; typing drops it.
    live().repository->jobDescription = QStringLiteral("Run Kafka at scale");
    runTask(live().cubit->attachJobDescription(QStringLiteral("/tmp/jd.txt")));
    EXPECT_TRUE(textIs("prepJdFile", "From jd.txt"));
    EXPECT_TRUE(waitFor(
        [&] { return item("prepJd")->property("text").toString() == "Run Kafka at scale"; }));
    EXPECT_FALSE(QuickHarness::isShown(item("prepTip")));
    ASSERT_TRUE(quick().click("prepJd"));
    quick().pressKey(Qt::Key_End);
    quick().typeText("!");
    EXPECT_EQ(live().state().prep.jobDescription, "Run Kafka at scale!");
    EXPECT_FALSE(live().state().prep.jobDescriptionFile.has_value());
    EXPECT_TRUE(waitFor([&] { return !QuickHarness::isShown(item("prepJdFile")); }));

    // The upload button opens the open-file dialog; Escape cancels it.
    ASSERT_TRUE(quick().click(shown("prepUpload")));
    const auto dialogShown = [&] {
        for (QQuickItem* at : quick().window()->contentItem()->childItems()) {
            for (QQuickItem* inside : at->childItems()) {
                // A popup's item belongs to the popup, here the dialog.
                const QObject* owner = inside->parent();
                if (owner &&
                    QString::fromLatin1(owner->metaObject()->className()).contains("FileDialog") &&
                    inside->isVisible()) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(waitFor(dialogShown));
    quick().pressKey(Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return !dialogShown(); }));
    EXPECT_EQ(live().repository->readPaths.size(), 1u) << "a cancel reads nothing";

    // Removing the text brings the tip back; ticking no-JD makes it ready.
    live().cubit->updatePrep(InterviewPrep{});
    EXPECT_NE(shown("prepTip"), nullptr);
    ASSERT_TRUE(quick().click(shown("prepNoJd")));
    EXPECT_TRUE(live().state().prep.noJobDescription);
    EXPECT_TRUE(waitFor([&] { return !QuickHarness::isShown(item("prepStartHint")); }));
    EXPECT_FALSE(item("prepUpload")->isEnabled());
    EXPECT_FALSE(item("prepJd")->isEnabled());

    // The voice choice appears once a profile exists and the panel shows again.
    live().repository->voiceProfile = true;
    runTask(live().cubit->refreshVoiceProfile());
    QQuickItem* voice = shown("prepVoice");
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->property("checked").toBool());
    ASSERT_TRUE(quick().click(voice));
    EXPECT_FALSE(live().state().prep.useVoiceProfile);
}

// Keys that arrive together and are handled in one pass of the event loop
// (QTest's key functions run the loop after every key).
void keyBurst(QWindow* window, const QString& keys) {
    for (const QChar key : keys) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, Qt::Key_unknown, Qt::NoModifier, QString(key));
            QCoreApplication::sendEvent(window, &event);
        }
    }
}

// Keys faster than the screen takes the holder's states back: a burst
// reaches the field within one pass of the event loop, so the states of its
// first keys arrive after the field already holds the later ones.
TEST_F(LiveScreen, FastTypingKeepsTheTextInOrderAndTheCaretAfterTheLastKey) {
    open({1280, 800});
    struct Case {
        const char* field;
        QString before;
        int caret;
        QString InterviewPrep::*held;
    };
    const std::vector<Case> cases = {
        {"prepCompany", QStringLiteral("Acme Corp"), 4, &InterviewPrep::company},
        {"prepRole", QStringLiteral("Backend engineer"), 7, &InterviewPrep::role},
        {"prepJd", QString(), 0, &InterviewPrep::jobDescription},
        {"prepJd", QStringLiteral("Run Kafka"), 3, &InterviewPrep::jobDescription},
    };
    const QString typed = QStringLiteral("ABCDEFGHIJKLMNOPQ789");
    for (const Case& at : cases) {
        InterviewPrep prep;
        prep.*at.held = at.before;
        live().cubit->updatePrep(prep);
        ASSERT_TRUE(textIs(at.field, at.before)) << at.field;
        ASSERT_TRUE(quick().click(shown(at.field)));
        shown(at.field)->setProperty("cursorPosition", at.caret);
        for (qsizetype from = 0; from < typed.size(); from += 3) {
            keyBurst(quick().window(), typed.mid(from, 3));
            processPostedEvents();
        }
        const QString expected = QString(at.before).insert(at.caret, typed);
        EXPECT_EQ(textOf(at.field), expected) << at.field;
        EXPECT_EQ(item(at.field)->property("cursorPosition").toInt(), at.caret + typed.size())
            << at.field;
        EXPECT_EQ(live().state().prep.*at.held, expected) << at.field;
    }
}

TEST_F(LiveScreen, HotkeysAndTabReachEveryControl) {
    open({1280, 800});
    InterviewPrep prep;
    prep.jobDescription = QStringLiteral("Run Kafka at scale");
    live().cubit->updatePrep(prep);
    live().repository->voiceProfile = true;
    runTask(live().cubit->refreshVoiceProfile());
    ASSERT_NE(shown("prepVoice"), nullptr);
    ASSERT_TRUE(
        quick().click(shown("transcriptStrip")->findChild<QQuickItem*>("transcriptToggle")));
    ASSERT_NE(shown("transcriptPane"), nullptr);

    // Tab walks the status bar, the prep form and the transcript.
    QStringList reached;
    for (int press = 0; press < 40; ++press) {
        quick().pressKey(Qt::Key_Tab);
        QQuickItem* focused = quick().window()->activeFocusItem();
        for (QQuickItem* at = focused; at; at = at->parentItem()) {
            if (!at->objectName().isEmpty()) {
                reached.push_back(at->objectName());
                break;
            }
        }
    }
    for (const char* control :
         {"compactButton", "shortcutsButton", "startButton", "prepCompany", "prepRole",
          "prepUpload", "prepJd", "prepNoJd", "prepVoice", "transcriptToggle"}) {
        EXPECT_TRUE(reached.contains(control))
            << control << " in " << reached.join(' ').toStdString();
    }
    EXPECT_TRUE(reached.contains("prepRound") || reached.filter("segment").size() > 0)
        << reached.join(' ').toStdString();

    // The shortcuts dialog opens from the keyboard and Escape closes it.
    shown("shortcutsButton")->forceActiveFocus();
    quick().pressKey(Qt::Key_Space);
    QQuickItem* gotIt = shown("shortcutsGotIt");
    ASSERT_NE(gotIt, nullptr);
    quick().pressKey(Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return !QuickHarness::isShown(item("shortcutsGotIt")); }));

    // F7 starts, F8 answers the last line, F9 asks again, F10 hides the
    // window, F7 stops: each shows on the screen.
    live().press(HotkeyAction::toggleListening);
    EXPECT_TRUE(textIs("statusText", QString::fromUtf8("Loading speech model…")));
    live().send(ListeningReady{});
    live().hear(QStringLiteral("We moved to Kafka last year"), 0, 2);
    live().press(HotkeyAction::answerLatest);
    EXPECT_TRUE(textIs("cardQuestion", "We moved to Kafka last year"));
    live().reply(0, QStringLiteral("- First try"));
    live().press(HotkeyAction::reanswer);
    EXPECT_EQ(live().repository->answers.size(), 2u);
    EXPECT_NE(shown("streamingBar"), nullptr);
    live().press(HotkeyAction::toggleWindow);
    EXPECT_EQ(live().repository->toggles, 1);
    live().press(HotkeyAction::toggleListening);
    EXPECT_TRUE(textIs("statusText", "Not listening"));
}

TEST_F(LiveScreen, ClickingATranscriptLineAfterAFailureAddsACardBelowThePrep) {
    open({1280, 800});
    live().startReady();
    live().send(ListeningReady{});
    live().hear(QStringLiteral("We run everything on Kubernetes"), 0, 2);
    live().hear(QStringLiteral("I mostly wrote the deploy scripts"), 10, 12, SpeakerLabel::you);
    live().hear(QStringLiteral("sorry could you repeat"), 20, 22, SpeakerLabel::unknown);
    live().failListen(QStringLiteral("Speech stopped"));
    ASSERT_TRUE(
        quick().click(shown("transcriptStrip")->findChild<QQuickItem*>("transcriptToggle")));
    QQuickItem* line = shown("transcriptLine0");
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(quick().click(line));
    ASSERT_EQ(live().questions(), QStringList{"We run everything on Kubernetes"});
    QQuickItem* card = shown("qaCard0");
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->property("newest").toBool()) << "drawn as an older card";
    QQuickItem* panel = shown("prepPanel");
    EXPECT_TRUE(waitFor([&] {
        return card->mapToScene({0, 0}).y() >= panel->mapToScene({0, panel->height() + 12}).y();
    }));
    QTest::mouseMove(quick().window(), QPoint(640, 795));
    quick().saveScreenshot("live_failed_with_transcript_1280x800");
}

// Lines heard a few seconds apart merge into the last row, which grows in
// place; the newest words stay in view, also when the pane gets shorter.
TEST_F(LiveScreen, TheTranscriptKeepsTheNewestWordsInView) {
    open({1280, 800});
    live().startReady();
    live().send(ListeningReady{});
    ASSERT_TRUE(
        quick().click(shown("transcriptStrip")->findChild<QQuickItem*>("transcriptToggle")));
    QQuickItem* list = shown("transcriptLines");
    ASSERT_NE(list, nullptr);
    double heardUntil = 0;
    for (int line = 0; line < 30; ++line) {
        live().hear(QStringLiteral("We keep the services small, part %1.").arg(line),
                    heardUntil + 10, heardUntil + 12);
        heardUntil += 12;
    }
    const auto lastRow = [&] {
        return item(QStringLiteral("transcriptLine%1").arg(list->property("count").toInt() - 1));
    };
    const auto bottomInView = [&] {
        QQuickItem* last = lastRow();
        return last && QuickHarness::isShown(last) &&
               qAbs(last->mapToItem(list, QPointF(0, last->height())).y() - list->height()) < 1;
    };
    ASSERT_TRUE(waitFor(bottomInView));
    const qreal rowHeight = lastRow()->height();

    for (int more = 0; more < 6; ++more) {
        live().hear(QStringLiteral("and each one owns its data, its schema and its deploys"),
                    heardUntil + 1, heardUntil + 3);
        heardUntil += 3;
    }
    ASSERT_EQ(list->property("count").toInt(), 30) << "merged into the last row";
    ASSERT_GT(lastRow()->height(), 3 * rowHeight);
    EXPECT_TRUE(waitFor(bottomInView));
    QTest::mouseMove(quick().window(), QPoint(640, 795));
    quick().saveScreenshot("live_transcript_grown_1280x800");

    // A smaller window gives the pane less room; the newest words stay.
    quick().resize({1100, 600});
    ASSERT_TRUE(waitFor([&] { return list->height() < 500; }));
    EXPECT_TRUE(waitFor(bottomInView));
}

// The speaker tag in front of the candidate's and unclear lines: amber and
// semi-bold, the words after it in the row's own weight.
TEST_F(LiveScreen, TheSpeakerTagIsAmberAndSemiBold) {
    open({1280, 800});
    live().startReady();
    live().send(ListeningReady{});
    live().hear(QStringLiteral("Tell me about your last project"), 0, 2);
    live().hear(QStringLiteral("I moved our billing to Kafka"), 10, 12, SpeakerLabel::you);
    live().hear(QStringLiteral("sorry could you repeat"), 20, 22, SpeakerLabel::unknown);
    ASSERT_TRUE(
        quick().click(shown("transcriptStrip")->findChild<QQuickItem*>("transcriptToggle")));
    for (const auto& [row, tag] : {std::pair{1, "You"}, std::pair{2, "Unclear"}}) {
        QQuickItem* line = shown(QStringLiteral("transcriptLine%1").arg(row));
        ASSERT_NE(line, nullptr) << tag;
        const auto* text = line->property("contentItem").value<QQuickItem*>();
        // The row's markup as a text document lays it out.
        QTextDocument document;
        document.setDefaultFont(text->property("font").value<QFont>());
        document.setHtml(text->property("text").toString());
        const QTextCursor found = document.find(QString::fromLatin1(tag));
        ASSERT_FALSE(found.isNull()) << tag;
        const QTextCharFormat tagFormat = found.charFormat();
        EXPECT_EQ(tagFormat.fontWeight(), QFont::DemiBold) << tag;
        EXPECT_EQ(tagFormat.foreground().color(), QColor(palette::kAccent)) << tag;
        EXPECT_FALSE(tagFormat.fontItalic()) << tag;
        QTextCursor words(&document);
        words.movePosition(QTextCursor::End);
        EXPECT_EQ(words.charFormat().fontWeight(), QFont::Normal) << tag;
        EXPECT_TRUE(words.charFormat().fontItalic()) << tag;
    }
    QTest::mouseMove(quick().window(), QPoint(640, 795));
    quick().saveScreenshot("live_transcript_tags_1280x800");
    quick().resize({440, 420});
    ASSERT_TRUE(waitFor([&] {
        return item("transcriptHandle") == nullptr && shown("transcriptLine2") != nullptr;
    }));
    EXPECT_TRUE(waitFor([&] { return item("transcriptLines")->property("atYEnd").toBool(); }));
    quick().saveScreenshot("live_transcript_tags_440x420");
}

// Code is set in the monospaced family, with the faces that stand in for it
// after it, at 14 logical pixels and 14.5 on a tight window.
TEST_F(LiveScreen, CodeIsMonospacedWithItsFallbacksAndLargerOnATightWindow) {
    open({1280, 800});
    streamCards();
    const auto codeFont = [&] {
        QQuickItem* card = item("qaCard0");
        QQuickItem* code = card ? shownBelow(card, "codeText").value(0) : nullptr;
        return code ? code->property("font").value<QFont>() : QFont();
    };
    const auto pixels = [](const QFont& font) {
        return font.pointSizeF() * QGuiApplication::primaryScreen()->logicalDotsPerInchY() / 72;
    };
    ASSERT_NE(shown("qaCard0"), nullptr);
    const QFont font = codeFont();
    // Family names match in any case; the substitutes come back lower-cased.
    EXPECT_EQ((QStringList{font.family()} + QFont::substitutes(font.family())).join(", ").toLower(),
              "monospace, consolas, menlo, roboto mono");
    EXPECT_NEAR(pixels(font), 14, 0.01);

    quick().resize({440, 420});
    EXPECT_TRUE(waitFor([&] { return qAbs(pixels(codeFont()) - 14.5) < 0.01; }))
        << pixels(codeFont());
}

TEST_F(LiveScreen, ReviewNoticeUnderTheStatusWhileNotLive) {
    open({1280, 800});
    review->show(ReviewNotice{true, std::nullopt, std::nullopt});
    EXPECT_TRUE(textIs("reviewRunning", QString::fromUtf8("Reviewing your answers…")));
    review->show(ReviewNotice{false, 7, std::nullopt});
    EXPECT_TRUE(textIs("reviewReady", "Review ready"));
    review->show(ReviewNotice{false, 7, 8.0});
    EXPECT_TRUE(textIs("reviewReady", "Review ready: 8.0/10"));
    ASSERT_TRUE(quick().click(shown("reviewOpen")));
    EXPECT_TRUE(screens.waitForPath("/history/7"));
    screens.router().go(QStringLiteral("/"));
    EXPECT_TRUE(screens.waitForPath("/"));
}

TEST_F(LiveScreen, TheHeaderHidesWhileLiveOnATightWindowAndTapsToggleIt) {
    open({440, 420});
    QQuickItem* frame = shown("autoHideHeader");
    ASSERT_NE(frame, nullptr);
    frame->setProperty("showMillis", 50);
    live().startReady();
    live().send(ListeningReady{});
    EXPECT_TRUE(frame->property("autoHide").toBool());
    EXPECT_TRUE(waitFor([&] { return !frame->property("shown").toBool(); })) << "hides by itself";
    // Shown from now on until a tap hides it, however long a check takes.
    frame->setProperty("showMillis", 60000);
    ASSERT_TRUE(quick().click("liveContent"));
    EXPECT_TRUE(frame->property("shown").toBool()) << "a tap shows it";
    ASSERT_TRUE(quick().click("liveContent"));
    ASSERT_TRUE(quick().click("liveContent"));
    EXPECT_TRUE(frame->property("shown").toBool()) << "hidden by one tap, shown by the next";
    ASSERT_TRUE(quick().click(shown("compactButton")));
    EXPECT_FALSE(frame->property("shown").toBool()) << "a tap on a control hides it too";
    EXPECT_EQ(live().repository->compactCalls.size(), 1u) << "and the control still works";

    runTask(live().cubit->stop());
    processPostedEvents();
    EXPECT_TRUE(waitFor([&] { return frame->property("shown").toBool(); }));
    EXPECT_FALSE(frame->property("autoHide").toBool());
}

// In the smallest window the shortcuts dialog lies within the window and
// its rows scroll: Page Down reaches the last with "Got it" focused and in
// view.
TEST_F(LiveScreen, TheShortcutsDialogFitsTheSmallestWindow) {
    const QSize smallest{440, 420};
    open(smallest);
    shown("shortcutsButton")->forceActiveFocus(Qt::TabFocusReason);
    quick().pressKey(Qt::Key_Space);
    QQuickItem* gotIt = shown("shortcutsGotIt");
    ASSERT_NE(gotIt, nullptr);
    EXPECT_TRUE(waitFor([&] { return gotIt->hasActiveFocus(); }));
    const QQuickItem* box = QuickHarness::popupOf(gotIt);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(waitFor([&] {
        return QRectF(QPointF(0, 0), smallest).contains(QuickHarness::sceneRect(box));
    })) << "the dialog lies within the window";
    for (int press = 0; press < 5; ++press) {
        quick().pressKey(Qt::Key_PageDown);
    }
    EXPECT_TRUE(gotIt->hasActiveFocus());
    EXPECT_TRUE(quick().inSight(gotIt));
    quick().saveScreenshot("live_shortcuts_dialog_440x420");
    quick().pressKey(Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return !QuickHarness::isShown(gotIt); }));
}

// A snack bar lies over no control: the pages keep clear of it and it keeps
// clear of the navigation. In the smallest window, with the transcript open
// (its button at the page's foot) or hidden to its bar, and in a wide one
// beside the transcript pane's handle, with a message as long as a failure's.
TEST_F(LiveScreen, ASnackBarLiesOverNoControl) {
    open({440, 420});
    QQuickItem* page = shown("liveAssistPage");
    const auto barClear = [&](const char* where) {
        QQuickItem* bar = nullptr;
        ASSERT_TRUE(waitFor([&] {
            bar = item("snackBar");
            return bar && QuickHarness::isShown(bar);
        })) << where;
        EXPECT_TRUE(waitFor([&] { return quick().controlsUnder(bar).isEmpty(); }))
            << where
            << ", under the snack bar: " << quick().controlsUnder(bar).join(", ").toStdString();
        const QRectF box = QuickHarness::sceneRect(bar);
        for (const char* clear : {"shellPageStack", "bottomBar", "sidebar", "transcriptHandle"}) {
            const QQuickItem* other = item(clear);
            EXPECT_FALSE(other && QuickHarness::isShown(other) &&
                         QuickHarness::sceneRect(other).intersects(box))
                << where << ": over " << clear;
        }
        quick().saveScreenshot(QStringLiteral("live_snack_bar_%1").arg(QString::fromLatin1(where)));
    };

    // Back in the window after being away: the notice, over the page with
    // the transcript hidden to its bar.
    ASSERT_NE(shown("transcriptToggleBar"), nullptr);
    live().guard->resumedAnswer = true;
    QMetaObject::invokeMethod(page, "back");
    barClear("transcript_hidden_440x420");
    live().guard->resumedAnswer = false;

    QQuickItem* show = shownBelow(shown("transcriptToggleBar"), "transcriptToggle").value(0);
    ASSERT_NE(show, nullptr);
    ASSERT_TRUE(quick().click(show));
    ASSERT_NE(shown("transcriptPane"), nullptr);
    live().listening();
    live().failListen(QStringLiteral(
        "The microphone stopped: another program took it over. Close that program and start "
        "listening again."));
    barClear("transcript_open_440x420");

    quick().resize({1280, 800});
    ASSERT_NE(shown("transcriptHandle"), nullptr) << "the transcript stays open";
    live().guard->resumedAnswer = true;
    QMetaObject::invokeMethod(page, "back");
    barClear("transcript_pane_1280x800");
}

TEST(LiveTapWatcher, TwelvePixelsIsATapThirteenADrag) {
    EXPECT_TRUE(TapWatcher::isTap({10, 10}, {22, 10}));
    EXPECT_FALSE(TapWatcher::isTap({10, 10}, {23, 10}));
    EXPECT_TRUE(TapWatcher::isTap({0, 0}, {0, 0}));
}

}  // namespace
}  // namespace tandiq::test

namespace tandiq::test {
namespace {

// The snack bar's feed: a message once per arrival; the same message again
// only after another change cleared it.
TEST(LiveQmlObject, AnErrorIsRaisedOnceUntilAnotherChangeClearsIt) {
    LiveWorld world;
    qml::LiveAssist object(world.cubit, ReviewNoticeCubit::create());
    QSignalSpy raised(&object, &qml::LiveAssist::errorRaised);
    world.cubit->start();  // no job description yet: refused with a message
    processPostedEvents();
    world.cubit->start();
    processPostedEvents();
    ASSERT_EQ(raised.size(), 1);
    EXPECT_FALSE(raised.first().first().toString().isEmpty());
    object.setCompany(QStringLiteral("Acme"));
    processPostedEvents();
    world.cubit->start();
    processPostedEvents();
    EXPECT_EQ(raised.size(), 2);
    EXPECT_EQ(world.state().prep.company, "Acme") << "edits go through the holder";
}

}  // namespace
}  // namespace tandiq::test

namespace tandiq::test {
namespace {

// The compact window's card list while live: which card the top shows.
class LiveCardList : public LiveScreen {
protected:
    void SetUp() override {
        open({440, 420});
        streamCards();
        live().finish(1);
        list = shown("answerCards");
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(waitFor([&] { return newestAtTop(); }));
    }

    // A card with an answer long enough to scroll past, asked and answered.
    void newCard(const QString& question) {
        live().hear(question, 60.0 + 30 * asked, 62.0 + 30 * asked);
        live().reply(asked, QStringLiteral("- **First:** look at the numbers\n- then the plans\n"
                                           "- then the locks\n- then the cache hit rate"));
        live().finish(asked);
        ++asked;
    }
    // The newest card whole at the top, under the margin.
    bool newestAtTop() {
        QQuickItem* newest = item("qaCard0");
        return newest && newest->property("question") == live().questions().front() &&
               qAbs(newest->mapToItem(list, QPointF()).y() - list->property("topMargin").toReal()) <
                   1;
    }
    // The person drags the list by `dy` and lets it go, holding it in the
    // margin beside the cards (their text takes a drag on it for selecting).
    void drag(double dy) {
        const QPoint start = list->mapToScene(QPointF(4, list->height() / 2)).toPoint();
        QTest::mousePress(quick().window(), Qt::LeftButton, Qt::NoModifier, start);
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(quick().window(), start + QPoint(0, qRound(dy * step / 10)), 16);
        }
        QTest::mouseRelease(quick().window(), Qt::LeftButton, Qt::NoModifier,
                            start + QPoint(0, qRound(dy)), 16);
        ASSERT_TRUE(waitFor([&] { return !list->property("moving").toBool(); }));
    }
    void hideAndShowAgain(const std::function<void()>& whileHidden) {
        quick().window()->hide();
        whileHidden();
        quick().window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(quick().window()));
    }

    QQuickItem* list = nullptr;
    std::size_t asked = 2;
};

TEST_F(LiveCardList, TheNewestCardIsAtTheTopWhenTheWindowIsShownAgainOrACardArrives) {
    // Hidden, the list moved without the person (as a reflow at another
    // size, or the view keeping its place while cards arrive above, moves it).
    hideAndShowAgain([&] {
        newCard(QStringLiteral("How would you find the slowest queries in Postgres?"));
        list->setProperty("contentY", list->property("contentY").toReal() + 250);
    });
    EXPECT_TRUE(waitFor([&] { return newestAtTop(); })) << "shown again";

    list->setProperty("contentY", list->property("contentY").toReal() + 250);
    newCard(QStringLiteral("How would you shard the orders table?"));
    EXPECT_TRUE(waitFor([&] { return newestAtTop(); })) << "a card arrived";
    quick().saveScreenshot("live_cards_newest_440x420");
}

// Tab reaches the controls of every card, older ones further down included,
// and brings each into view clear of the header lying over the list.
TEST_F(LiveCardList, TabBringsEachCardsControlIntoViewBelowTheHeader) {
    newCard(QStringLiteral("How would you find the slowest queries in Postgres?"));
    newCard(QStringLiteral("How would you shard the orders table?"));
    ASSERT_TRUE(waitFor([&] { return newestAtTop(); }));
    QQuickItem* header = shown("autoHideHeader");
    ASSERT_NE(header, nullptr);
    header->setProperty("showMillis", 60000);

    QStringList hidden;
    int reached = 0;
    for (int press = 0; press < 20; ++press) {
        quick().pressKey(Qt::Key_Tab);
        QQuickItem* focused = quick().window()->activeFocusItem();
        ASSERT_NE(focused, nullptr);
        if (!list->isAncestorOf(focused)) {
            continue;
        }
        ++reached;
        const auto clear = [&] {
            const qreal headerBottom =
                QuickHarness::sceneRect(header).top() + header->property("headerHeight").toReal();
            const bool underHeader = header->property("shown").toBool() &&
                                     QuickHarness::sceneRect(focused).top() < headerBottom;
            return quick().inSight(focused) && !underHeader;
        };
        if (!waitFor(clear)) {
            hidden << focused->objectName();
        }
    }
    EXPECT_GT(reached, 0) << "the copy button of the card with code";
    EXPECT_TRUE(hidden.isEmpty()) << "out of view: " << hidden.join(", ").toStdString();

    // Scrolled there from the keyboard, the list stays while a card arrives.
    QQuickItem* copy = shown("copyCode");
    ASSERT_NE(copy, nullptr);
    copy->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitFor([&] { return quick().inSight(copy); }));
    newCard(QStringLiteral("How would you cache the product pages?"));
    processPostedEvents();
    // The shot renders a frame, which lays the list out.
    quick().saveScreenshot("live_cards_tab_440x420");
    EXPECT_TRUE(quick().inSight(copy));
}

TEST_F(LiveCardList, AListThePersonScrolledAwayStaysUntilTheyScrollBackToTheTop) {
    drag(-250);
    const qreal readingAt = list->property("contentY").toReal();
    ASSERT_GT(readingAt, 0);
    newCard(QStringLiteral("How would you find the slowest queries in Postgres?"));
    hideAndShowAgain([] {});
    processPostedEvents();
    EXPECT_FALSE(newestAtTop()) << "the card read stays in view";
    EXPECT_TRUE(QuickHarness::isShown(item("qaCard1")) || QuickHarness::isShown(item("qaCard2")));

    drag(2000);
    newCard(QStringLiteral("How would you shard the orders table?"));
    EXPECT_TRUE(waitFor([&] { return newestAtTop(); })) << "back at the top it follows again";
}

}  // namespace
}  // namespace tandiq::test
