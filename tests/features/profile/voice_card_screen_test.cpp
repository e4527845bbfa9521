/*
 * Drives the voice card and its dialogs with clicks and keys, and checks texts, icons, focus,
 * layout and the saved profile. The show method creates the visit's holder, wraps it in the view
 * model, gives that to QML as visitVoice and waits until loading is over. From then on a test acts
 * from two sides: quick plays the user, while speakerId and microphone play the recording, their
 * events sent inside step. Changes reach the screen through posted events and dialogs take time to
 * open and close, so tests pump or wait before they read an item.
 */
#include <QtQml/qqmlextensionplugin.h>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>

#include "features/profile/presentation/qml_voice_profile.h"
#include "ui_support/find_item.h"
#include "ui_support/logged_warnings.h"
#include "ui_support/quick_harness.h"
#include "voice_world.h"

// Refers to the plugin so that a static build links the QML module in; without it the import of
// Tandiq.Profile in show could not be resolved there.
Q_IMPORT_QML_PLUGIN(Tandiq_ProfilePlugin)

// The voice-profile card and its enrolment dialog, rendered offscreen over the
// view model and holder of a visit; screenshots in
// <build>/screenshots/voice-*.png.
namespace tandiq::test {
namespace {

using testing::QuickHarness;

class VoiceCardScreen : public VoiceWorld {
protected:
    // The visit is closed while the base fixture's world still exists. The view model is null when
    // a test stops before show has made it.
    void TearDown() override {
        if (voice) {
            runTask(voice->closeVisit());
        }
        VoiceWorld::TearDown();
    }

    // The card in a page-sized window over a visit's voice profile, loaded.
    void show(QSize size = {720, 560}) {
        // The test keeps its own pointer to the holder, so it can compare the visit's state with
        // what the card displays.
        visit = makeCubit();
        voice = std::make_unique<qml::VoiceProfile>(visit);
        // Starts loading without waiting, so the card is created while the visit may still be
        // loading. The wait further down ends that phase.
        detach(visit->load());
        // Must come before the QML is loaded, because the card binds to visitVoice as it is
        // created.
        quick.engine().rootContext()->setContextProperty("visitVoice", voice.get());
        ASSERT_NE(quick.load(QByteArrayLiteral("import QtQuick\nimport Tandiq.Profile\n"
                                               "import Tandiq.Style\n"
                                               "Rectangle { color: AppTheme.backdrop\n"
                                               "VoiceProfileCard { x: 24; y: 24; "
                                               "width: parent.width - 48; "
                                               "voice: visitVoice } }"),
                             size),
                  nullptr)
            << quick.lastErrors().toStdString();
        // A failed ASSERT here leaves show but not the test that called it, so later lines of that
        // test still run.
        ASSERT_TRUE(waitUntil([&] { return visit->state().step != VoiceStep::loading; }));
        // The holder has left the loading step by now; this lets the card catch up before the
        // first check.
        processPostedEvents();
    }

    // Items of the card and of its dialogs (which live in the window's overlay).
    QQuickItem* item(const char* name) {
        return testing::findItem(quick.window()->contentItem(), QString::fromLatin1(name));
    }
    // An item that does not exist counts as not shown, so EXPECT_FALSE(shown(...)) accepts both a
    // hidden item and a missing one.
    bool shown(const char* name) {
        QQuickItem* found = item(name);
        return found && QuickHarness::isShown(found);
    }
    // The item must exist, since the pointer is used unchecked. Tests check shown first where that
    // is in doubt.
    QString text(const char* name) { return item(name)->property("text").toString(); }
    // The dialog is a popup: an object of the card's, not an item.
    bool dialogOpen() {
        // A dialog that cannot be found counts as closed.
        auto* dialog = quick.root()->findChild<QObject*>(QStringLiteral("voiceEnrollDialog"));
        return dialog && dialog->property("visible").toBool();
    }
    // Clicks the item once it shows, then lets the holder take the click.
    [[nodiscard]] ::testing::AssertionResult click(const char* name) {
        // The failure carries the item's name, so an ASSERT_TRUE around the call tells which click
        // missed.
        if (!quick.click(QString::fromLatin1(name))) {
            return ::testing::AssertionFailure() << name << " is not shown";
        }
        processPostedEvents();
        return ::testing::AssertionSuccess();
    }
    // The kit icon shown inside `within` (a button, a dialog's title), or
    // an empty name when none shows.
    static QString iconIn(QQuickItem* within) {
        // Searches depth first in child order. A hidden child is skipped with everything below it,
        // so an icon in a hidden branch is not reported.
        for (QQuickItem* child : within->childItems()) {
            if (!child->isVisible()) {
                continue;
            }
            if (child->inherits("tandiq::Icon")) {
                return child->property("name").toString();
            }
            // An empty name means that this branch has no visible icon, and the search goes on
            // with the next sibling.
            if (const QString inner = iconIn(child); !inner.isEmpty()) {
                return inner;
            }
        }
        return QString();
    }
    // Gives an empty name when the icon is missing or hidden, which is what the recording step
    // expects of its title.
    QString titleIcon() {
        QQuickItem* icon = item("dialogTitleIcon");
        return icon && QuickHarness::isShown(icon) ? icon->property("name").toString() : QString();
    }
    // Steps the visit's holder, then lets the screen take the new state.
    void step(const std::function<void()>& act) {
        act();
        processPostedEvents();
    }

    std::shared_ptr<VoiceProfileCubit> visit;
    std::unique_ptr<qml::VoiceProfile> voice;
    // Last, so the window goes before the view model its card reads.
    QuickHarness quick;
};

TEST_F(VoiceCardScreen, WithoutAProfileTheCardOffersToCreateOne) {
    show();
    EXPECT_EQ(text("voice-status"), "No voice profile yet.");
    EXPECT_TRUE(shown("voice-create"));
    EXPECT_FALSE(shown("voice-rerecord"));
    EXPECT_FALSE(shown("voice-sensitivity"));
    quick.saveScreenshot("voice-card-none");
}

TEST_F(VoiceCardScreen, TheKeyboardReachesCreateAndOpensTheDialog) {
    show({900, 760});
    // A single Tab must reach the button, so it is the first focus stop in this window.
    quick.pressKey(Qt::Key_Tab);
    ASSERT_TRUE(QuickHarness::waitFor([&] { return item("voice-create")->hasActiveFocus(); }));
    quick.pressKey(Qt::Key_Return);
    ASSERT_TRUE(QuickHarness::waitFor([&] { return shown("voice-consent"); }));
    // Tab leaves the agreeing button for Cancel; Enter there closes.
    ASSERT_TRUE(QuickHarness::waitFor([&] { return item("voice-agree")->hasActiveFocus(); }));
    quick.pressKey(Qt::Key_Backtab);
    ASSERT_TRUE(QuickHarness::waitFor([&] { return item("voice-cancel")->hasActiveFocus(); }));
    quick.pressKey(Qt::Key_Return);
    ASSERT_TRUE(QuickHarness::waitFor([&] { return !dialogOpen(); }));
    // Cancelling at the consent returns to the state without a profile, and no enrolment has been
    // started by then.
    EXPECT_TRUE(waitUntil([&] { return visit->state().step == VoiceStep::none; }));
    EXPECT_TRUE(speakerId->enrolments.empty());
}

TEST_F(VoiceCardScreen, WithAProfileTheCardShowsItsDateAndTheSensitivity) {
    // Saved before show, so the visit's load finds it.
    runTask(voiceprints->save(voiceprintOf(1)));
    show();
    EXPECT_EQ(text("voice-status"), "Voice profile saved on Dec 15, 2026 8:15 PM.");
    EXPECT_TRUE(shown("voice-rerecord"));
    EXPECT_TRUE(shown("voice-delete"));
    EXPECT_EQ(iconIn(item("voice-rerecord")), "refresh");
    EXPECT_EQ(iconIn(item("voice-delete")), "delete");
    EXPECT_EQ(item("voice-sensitivity")->property("currentIndex").toInt(), 1);
    quick.saveScreenshot("voice-card-ready");

    // Segments count from zero, so segment2 is the third choice, high. The setting is polled
    // because the click returns before the write has to be finished.
    ASSERT_TRUE(click("segment2"));
    ASSERT_TRUE(
        waitUntil([&] { return runTask(settings->read()).sensitivity == MatchSensitivity::high; }));
    EXPECT_EQ(item("voice-sensitivity")->property("currentIndex").toInt(), 2);

    // The first click just opens the confirmation; the profile goes after the second one.
    ASSERT_TRUE(click("voice-delete"));
    ASSERT_TRUE(QuickHarness::waitFor([&] { return shown("voice-delete-confirm"); }));
    quick.saveScreenshot("voice-card-delete-confirm");
    ASSERT_TRUE(click("voice-delete-confirm"));
    ASSERT_TRUE(waitUntil([&] { return visit->state().step == VoiceStep::none; }));
    processPostedEvents();
    EXPECT_EQ(text("voice-status"), "No voice profile yet.");
    EXPECT_FALSE(shown("voice-sensitivity"));
    EXPECT_FALSE(runTask(voiceprints->read()).has_value());
}

TEST_F(VoiceCardScreen, WithoutTheSpeakerModelOnlyTheWarningShows) {
    // Set before show, because the card decides what to offer from what the visit finds while
    // loading.
    speakerId->hasModel = false;
    show();
    EXPECT_TRUE(shown("voice-no-model"));
    EXPECT_FALSE(shown("voice-status"));
    EXPECT_FALSE(shown("voice-create"));
    quick.saveScreenshot("voice-card-unavailable");
}

TEST_F(VoiceCardScreen, AnEnrolmentFromConsentToTheSavedProfile) {
    show({900, 760});
    ASSERT_TRUE(click("voice-create"));
    ASSERT_TRUE(QuickHarness::waitFor([&] { return shown("voice-consent"); }));
    EXPECT_TRUE(QuickHarness::waitFor([&] { return item("voice-agree")->hasActiveFocus(); }));
    quick.saveScreenshot("voice-dialog-consent");

    // The keyboard agrees: the focused button answers Space.
    quick.pressKey(Qt::Key_Space);
    // The recording page already shows before EnrollStarted arrives, and that gap is the
    // getting-ready state in the screenshot.
    ASSERT_TRUE(QuickHarness::waitFor([&] { return shown("voice-recording"); }));
    EXPECT_EQ(microphone->captures, 1);
    quick.saveScreenshot("voice-dialog-getting-ready");

    step([&] { speakerId->send(EnrollStarted{}); });
    // Non-zero bytes give the level meter something to show; the quiet-microphone test sends zeros
    // instead.
    step([&] { microphone->say(QByteArray(3200, '\x08')); });
    // The two progress events sit on either side of the point where finishing is allowed: the
    // button is off at 19.9 and 24, and on at 20 and 25.
    step([&] { speakerId->send(EnrollProgress{19.9, 24}); });
    EXPECT_FALSE(item("voice-finish")->isEnabled());
    quick.saveScreenshot("voice-dialog-recording");
    step([&] { speakerId->send(EnrollProgress{20, 25}); });
    EXPECT_TRUE(item("voice-finish")->isEnabled());

    ASSERT_TRUE(click("voice-finish"));
    ASSERT_TRUE(QuickHarness::waitFor([&] { return shown("voice-waiting"); }));
    // After Finish the dialog waits for the result and no longer offers Cancel.
    EXPECT_FALSE(shown("voice-cancel"));
    quick.saveScreenshot("voice-dialog-waiting");

    step([&] { speakerId->end(EnrollDone{voiceprintOf(1)}); });
    ASSERT_TRUE(QuickHarness::waitFor([&] { return !dialogOpen(); }));
    // A profile saved during this visit is announced without a date, unlike one found on loading.
    EXPECT_EQ(text("voice-status"), "Voice profile saved.");
    EXPECT_TRUE(shown("voice-sensitivity"));
    EXPECT_EQ(visit->state().step, VoiceStep::ready);
}

TEST_F(VoiceCardScreen, TheButtonAndTheDialogTitlesShowTheirIcons) {
    show({900, 760});
    EXPECT_EQ(iconIn(item("voice-create")), "mic");
    ASSERT_TRUE(click("voice-create"));
    ASSERT_TRUE(QuickHarness::waitFor([&] { return shown("voice-consent"); }));
    EXPECT_EQ(titleIcon(), "privacy");
    ASSERT_TRUE(click("voice-agree"));
    ASSERT_TRUE(QuickHarness::waitFor([&] { return shown("voice-recording"); }));
    // The recording page has no title icon, so the consent's icon must be gone and not carried
    // over.
    EXPECT_EQ(titleIcon(), "");
    step([&] { speakerId->send(EnrollStarted{}); });
    step([&] { speakerId->end(EnrollRejected{EnrollProblem::tooQuiet}); });
    ASSERT_TRUE(QuickHarness::waitFor([&] { return shown("voice-retry"); }));
    EXPECT_EQ(titleIcon(), "micOff");
    ASSERT_TRUE(click("voice-try-again"));
    ASSERT_TRUE(QuickHarness::waitFor([&] { return shown("voice-recording"); }));
    // The second failure arrives as an error on the event stream, not as a rejection. Both paths
    // must end on the retry page with the same icon.
    step([&] {
        speakerId->last().events.addError(SpeakerIdException(QStringLiteral("no microphone")));
        speakerId->last().events.close();
    });
    ASSERT_TRUE(QuickHarness::waitFor([&] { return shown("voice-retry"); }));
    EXPECT_EQ(titleIcon(), "micOff");
}

TEST_F(VoiceCardScreen, TheRecordingWarnsOfAQuietMicrophone) {
    show({900, 760});
    ASSERT_TRUE(click("voice-create"));
    // No wait for the consent is needed between the clicks, since click itself waits until its
    // item shows.
    ASSERT_TRUE(click("voice-agree"));
    step([&] { speakerId->send(EnrollStarted{}); });
    // Zero bytes are pure silence, which together with the progress event below brings up the
    // warning.
    step([&] { microphone->say(QByteArray(3200, '\0')); });
    step([&] { speakerId->send(EnrollProgress{2, 3.5}); });
    ASSERT_TRUE(shown("voice-level-warning"));
    EXPECT_EQ(text("voice-level-warning"), "Too quiet: move closer to the mic or speak up.");
    quick.saveScreenshot("voice-dialog-too-quiet");
}

TEST_F(VoiceCardScreen, InALowWindowTheRecordingScrollsAndItsButtonsStayInView) {
    show({720, 480});
    ASSERT_TRUE(click("voice-create"));
    ASSERT_TRUE(click("voice-agree"));
    step([&] { speakerId->send(EnrollStarted{}); });
    // The button's top and bottom edges are mapped to window coordinates and must lie between 0
    // and 480, the window's height.
    QQuickItem* done = quick.waitForShown("voice-finish");
    ASSERT_NE(done, nullptr);
    const QPointF bottom = done->mapToScene(QPointF(0, done->height()));
    EXPECT_LE(bottom.y(), 480);
    EXPECT_GE(done->mapToScene(QPointF(0, 0)).y(), 0);
    quick.saveScreenshot("voice-dialog-recording-low-window");
}

TEST_F(VoiceCardScreen, RefusedAndFailedRecordingsOfferToTryAgain) {
    show({900, 760});
    ASSERT_TRUE(click("voice-create"));
    ASSERT_TRUE(click("voice-agree"));
    step([&] { speakerId->send(EnrollStarted{}); });
    // A rejection shows advice for its problem, here a recording that was too short, instead of an
    // error text.
    step([&] { speakerId->end(EnrollRejected{EnrollProblem::tooShort}); });
    ASSERT_TRUE(QuickHarness::waitFor([&] { return shown("voice-retry"); }));
    EXPECT_EQ(text("voice-retry"),
              "Not enough clear speech. Please read the whole paragraph without long pauses.");
    quick.saveScreenshot("voice-dialog-rejected");

    ASSERT_TRUE(click("voice-try-again"));
    ASSERT_TRUE(QuickHarness::waitFor([&] { return shown("voice-recording"); }));
    // Trying again starts a second enrolment, so speakerId->last() below refers to the new one and
    // not to the rejected one.
    EXPECT_EQ(speakerId->enrolments.size(), 2u);
    step([&] {
        speakerId->last().events.addError(SpeakerIdException(QStringLiteral("no microphone")));
        speakerId->last().events.close();
    });
    ASSERT_TRUE(QuickHarness::waitFor([&] { return shown("voice-retry"); }));
    EXPECT_EQ(text("voice-retry"), "Could not record: SpeakerIdException: no microphone");
    quick.saveScreenshot("voice-dialog-failed");
}

TEST_F(VoiceCardScreen, EscapeClosesTheDialogAndDropsTheRecording) {
    // The value 0.25 sets this voiceprint apart from the one made with 1 in other tests, so the
    // last check can tell that the old profile is still the stored one.
    runTask(voiceprints->save(voiceprintOf(0.25f)));
    show({900, 760});
    ASSERT_TRUE(click("voice-rerecord"));
    ASSERT_TRUE(click("voice-agree"));
    step([&] { speakerId->send(EnrollStarted{}); });
    ASSERT_TRUE(shown("voice-recording"));
    ASSERT_TRUE(dialogOpen());
    quick.pressKey(Qt::Key_Escape);
    ASSERT_TRUE(QuickHarness::waitFor([&] { return !dialogOpen(); }));
    // The visit returns to ready and not to none, because the earlier profile still exists.
    ASSERT_TRUE(waitUntil([&] { return visit->state().step == VoiceStep::ready; }));
    // Closing the dialog must also stop the work behind it: the enrolment is cancelled and the
    // microphone is no longer marked as recording.
    EXPECT_TRUE(speakerId->last().cancelled);
    EXPECT_EQ(runTask(voiceprints->read())->embedding, voiceprintOf(0.25f));
    EXPECT_FALSE(microphoneUse->enrolmentRecording());
}

// The card and its dialogs lay out without a binding loop, at a wide
// window's size and at the smallest window's.
TEST_F(VoiceCardScreen, TheCardAndItsDialogsLayOutWithoutABindingLoop) {
    // Created before show, so warnings from the card's first layout are caught as well.
    testing::LoggedWarnings warnings;
    runTask(voiceprints->save(voiceprintOf(1)));
    show();
    // Both dialogs are opened and closed at each size, since a loop may appear only when a popup
    // is laid out in a narrow window. Waiting for each one to close keeps it from covering the
    // next click.
    for (const QSize size : {QSize(720, 560), QSize(440, 420)}) {
        quick.resize(size);
        ASSERT_TRUE(click("voice-delete"));
        ASSERT_TRUE(QuickHarness::waitFor([&] { return shown("voice-delete-confirm"); }));
        quick.pressKey(Qt::Key_Escape);
        ASSERT_TRUE(QuickHarness::waitFor([&] { return !shown("voice-delete-confirm"); }));
        ASSERT_TRUE(click("voice-rerecord"));
        ASSERT_TRUE(QuickHarness::waitFor([&] { return shown("voice-consent"); }));
        quick.pressKey(Qt::Key_Escape);
        ASSERT_TRUE(QuickHarness::waitFor([&] { return !dialogOpen(); }));
    }
    // Other warnings are ignored; a failure prints the loops that were found.
    const QStringList loops = warnings.messages().filter(QStringLiteral("Binding loop"));
    EXPECT_TRUE(loops.isEmpty()) << loops.join('\n').toStdString();
}

// In the smallest window the consent is longer than its dialog: Page Down
// reads it to its end while the focus stays on the agreeing button, which
// stays in view, and Page Up goes back to its start.
TEST_F(VoiceCardScreen, InTheSmallestWindowPageDownReadsTheConsentToItsEnd) {
    show({440, 420});
    ASSERT_TRUE(click("voice-create"));
    ASSERT_TRUE(QuickHarness::waitFor([&] { return shown("voice-consent"); }));
    QQuickItem* agree = item("voice-agree");
    ASSERT_TRUE(QuickHarness::waitFor([&] { return agree->hasActiveFocus(); }));
    QQuickItem* consent = item("voice-consent");
    // Climbs from the consent text to the flickable that scrolls it. The type is matched by its
    // class name because Qt keeps that class in a private header.
    QQuickItem* view = consent->parentItem();
    while (view && !view->inherits("QQuickFlickable")) {
        view = view->parentItem();
    }
    ASSERT_NE(view, nullptr);
    // Tests one edge of the consent at its horizontal centre, so the vertical position decides.
    // Half a pixel of slack on each side absorbs rounding.
    const auto edgeInView = [&](bool bottom) {
        const QRectF box = QuickHarness::sceneRect(consent);
        const QRectF shown = QuickHarness::sceneRect(view).adjusted(-0.5, -0.5, 0.5, 0.5);
        return shown.contains(QPointF(box.center().x(), bottom ? box.bottom() : box.top()));
    };
    // Waits for the layout to settle and makes sure that the end starts out of view; otherwise the
    // Page Down loop could finish without a single press.
    ASSERT_TRUE(QuickHarness::waitFor([&] {
        return view->property("contentHeight").toReal() > view->height() && !edgeInView(true);
    })) << "the consent is longer than the dialog";

    // Ten presses are the upper limit, so a key that does nothing ends in a failed check instead
    // of an endless loop.
    for (int press = 0; press < 10 && !edgeInView(true); ++press) {
        quick.pressKey(Qt::Key_PageDown);
    }
    EXPECT_TRUE(edgeInView(true)) << "Page Down reaches the consent's end";
    // Scrolling must not take the focus from the agreeing button, or Space and Enter would no
    // longer answer the consent.
    EXPECT_TRUE(agree->hasActiveFocus());
    EXPECT_TRUE(quick.inSight(agree));
    quick.saveScreenshot("voice-dialog-consent-read-440x420");
    for (int press = 0; press < 10 && !edgeInView(false); ++press) {
        quick.pressKey(Qt::Key_PageUp);
    }
    EXPECT_TRUE(edgeInView(false)) << "Page Up goes back to its start";
}

}  // namespace
}  // namespace tandiq::test
