/*
 * Drives the profile page with clicks, keys and wheel turns and compares what it shows with what
 * the database holds. Documents are written first, then the app starts, signs in, passes the mode
 * page and goes to the profile, so the page loads them as it would after an earlier run. Each test
 * gets its own fixture and so its own harness and database content. Since the interface answers
 * through the event loop, most results are polled for with a wait, and items are looked up again
 * by name because a page or layout change can replace or remove them. Some tests also reach the
 * page's holder, the object behind one visit, to check what it does before its page exists.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

#include <QPointer>
#include <QTest>

#include "core/skills/skills.h"
#include "core/stories/stories.h"
#include "sample_pdf.h"
#include "support/run_task.h"
#include "ui_support/screens_harness.h"

namespace tandiq {
namespace {

using testing::QuickHarness;
using testing::ScreensHarness;

// The account that open() signs in with; the tests need just one.
const AuthUser kAnn{QStringLiteral("ann@example.com"), QStringLiteral("u1"), QString()};

// The profile page inside the real screens, over a real database.
class ProfileScreen : public ::testing::Test {
protected:
    // GoogleTest runs this before each test body, and no window exists yet. A test can therefore
    // put further documents after it and before open(), as the notes tests do, and have the page
    // find them on its first load.
    void SetUp() override {
        // The first test expects this text to be counted as 286 characters, so a changed word here
        // needs a changed number there. The resume dialog test also relies on how it begins.
        put("resume", "Ann Lee CV.pdf",
            "Ann Lee, platform engineer at Acme Payments.\nSkills: Kafka, Kafka Streams, Go, "
            "Terraform\nBuilt the settlement pipeline that moves 2 million payments a day; led "
            "the move from cron jobs to Kafka Streams and cut the nightly batch from four hours "
            "to twenty minutes.\nMentored five engineers.");
        // Number and order both matter: the tests count five skills, and Terraform must be at
        // index 3 for the undo test. Kafka and Kafka Streams share a beginning so that a search
        // for "kaf" gives two matches, while "kafka" still equals one name exactly.
        put("resume_skills", "resume_skills",
            encodeSkills({{"Kafka", "Settlement pipeline", QStringLiteral("technical")},
                          {"Kafka Streams", "Batch to streams", QStringLiteral("technical")},
                          {"Go", "", QStringLiteral("technical")},
                          {"Terraform", "", QStringLiteral("tools")},
                          {"Mentoring", "Five engineers", QStringLiteral("management")}}));
        // The second story has just a title and an action, which shows that the other fields may
        // be blank. The first one's result is the text the page test expects as the story summary.
        put("stories", "stories",
            encodeStories(
                {{"1", "Cut the nightly batch", "Payments settled overnight",
                  "Make settlement faster", "Moved the batch to Kafka Streams",
                  "Four hours down to twenty minutes"},
                 {"2", "Calmed a release conflict", "", "", "Set up one daily call", ""}}));
        // The upload test needs these nine years to count as read from the old resume, because it
        // expects a new resume's four years to take their place.
        put("experience_years", "resume", "9");
    }

    // Writes straight to the database and not through the page, stamped with the current time. A
    // page that is already open is not told about the change here.
    void put(const char* kind, const QString& name, const QString& content) {
        test::runTask(screens.profile().database()->upsert(
            screens.profile().database()->contextDocuments(),
            ContextDocumentsCompanion::insert(QString::fromUtf8(kind), name, content,
                                              QDateTime::currentDateTime())));
    }

    // Brings the app to a loaded profile page in a window of the given size. Call it once per
    // test, after the documents are stored. It returns void because the ASSERT macros need that; a
    // failed one returns from this function and not from the test that called it.
    void open(QSize size = {1280, 800}) {
        ASSERT_TRUE(screens.start(size)) << screens.quick().lastErrors().toStdString();
        ASSERT_TRUE(screens.signInAs(kAnn));
        ASSERT_TRUE(screens.waitForPath("/mode"));
        // The mode is chosen only after the mode page has been reached, and before the move to the
        // profile, so the steps follow the order a user would take.
        screens.mode().setMode(AppMode::live);
        screens.router().go("/profile");
        ASSERT_TRUE(screens.waitForPath("/profile"));
        ASSERT_NE(shown("resumeCard"), nullptr);
        // Parks the pointer five pixels inside the bottom right corner, at (1275, 795) for the
        // default size, so that hover effects in the screenshots do not depend on where the
        // pointer happened to be.
        QTest::mouseMove(screens.quick().window(), QPoint(size.width() - 5, size.height() - 5));
    }

    // Looks once and may return null, which is what the checks for a page that is gone or not yet
    // made need. Use shown() where the item still has to appear.
    QQuickItem* item(const QString& name) { return screens.quick().find(name); }
    QQuickItem* shown(const QString& name) { return screens.waitForShown(name); }
    bool waitFor(const std::function<bool()>& condition) {
        return QuickHarness::waitFor(condition);
    }
    // A missing item reads as empty text, so a comparison with real text fails as a normal
    // expectation instead of crashing. An expected empty text would therefore not prove that the
    // item exists.
    QString text(const QString& name) {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QString();
    }
    // Gives the message of the visible bar, or an empty string when there is no bar or it is
    // hidden. Waiting for an empty result is thus a way to wait until the message has gone.
    QString snackBar() {
        QQuickItem* bar = item("snackBar");
        if (!bar || !bar->isVisible()) {
            return QString();
        }
        for (QQuickItem* child : bar->childItems()) {
            // The item's C++ class is private to Qt Quick, so it is recognised by class name. Only
            // direct children are searched and the first text wins, so the message must stay a
            // direct child placed before any other text.
            if (child->inherits("QQuickText")) {
                return child->property("text").toString();
            }
        }
        return QString();
    }
    // Clicks into a field and types; false when the field does not show.
    [[nodiscard]] bool typeInto(const QString& name, const QString& typed) {
        // The click gives the field the keyboard focus, which the typed text then follows. Without
        // it the keys would go to whatever had focus before.
        if (!screens.quick().click(name)) {
            return false;
        }
        screens.quick().typeText(typed);
        return true;
    }
    // Reads the skills back from the database, so a test can tell that a change was stored and not
    // just drawn. The order is that of the stored list, which the tests that use an index or
    // back() depend on.
    std::vector<Skill> storedSkills() {
        return parseSkills(test::runTask(screens.profile().database()->selectSingle(
                                             screens.profile().database()->contextDocuments(),
                                             where(QStringLiteral("\"kind\" = 'resume_skills'"))))
                               .content);
    }

    ScreensHarness screens;
};

TEST_F(ProfileScreen, ThePageShowsEveryCardInTwoColumnsWhenWide) {
    open();
    // The file name comes from the stored document's name and the count from its content.
    EXPECT_EQ(text("resumeSummary"), QStringLiteral("Ann Lee CV.pdf · 286 characters"));
    EXPECT_EQ(text("skillsHeading"), QStringLiteral("Skills found in your resume: 5 skills"));
    EXPECT_EQ(item("experienceYears")->property("text").toString(), QStringLiteral("9"));
    EXPECT_EQ(screens.quick().findAll("storyRow").size(), 2);
    EXPECT_EQ(text("storySummary"), QStringLiteral("Four hours down to twenty minutes"));
    ASSERT_NE(shown("denoiseSwitch"), nullptr);
    EXPECT_TRUE(item("denoiseSwitch")->property("checked").toBool());
    EXPECT_FALSE(item("cloudSwitch")->property("checked").toBool());
    QQuickItem* voiceCard = shown("voiceProfileCard");
    ASSERT_NE(voiceCard, nullptr);
    // The topmost page entry of the shell is the profile visit, and its holder owns the state that
    // the cards show.
    QObject* visit = screens.router().shellPages()->top()->holder();
    ASSERT_NE(visit, nullptr);
    // Compares the two pointers, so an equal-looking but separate voice object on the card would
    // fail.
    EXPECT_EQ(voiceCard->property("voice").value<QObject*>(),
              visit->property("voice").value<QObject*>())
        << "the card shows the visit's voice profile";
    QQuickItem* first = shown("profileFirstColumn");
    QQuickItem* second = shown("profileSecondColumn");
    ASSERT_TRUE(first && second);
    // Both positions are taken in scene coordinates, because each column's own x is relative to
    // its parent.
    EXPECT_GT(second->mapToScene({0, 0}).x(), first->mapToScene({0, 0}).x());
    EXPECT_DOUBLE_EQ(first->width(), second->width());
    screens.quick().saveScreenshot("profile_1280x800");

    // Leaving, the page fades out with its screen still there.
    screens.router().go("/history");
    EXPECT_TRUE(screens.waitForPath("/history"));
    // The page may outlive the change of path while it fades, so its removal is waited for
    // separately.
    EXPECT_TRUE(waitFor([&] { return item("resumeCard") == nullptr; }));
}

TEST_F(ProfileScreen, OneListUpTo1024AndTwoColumnsAbove) {
    // 1025 is the narrowest width that still gets two columns; the loop then starts at 1024, one
    // pixel less, where the list must take over.
    open({1025, 800});
    EXPECT_NE(shown("profileColumns"), nullptr);
    for (const int width : {1024, 600, 599}) {
        screens.quick().resize({width, 800});
        EXPECT_NE(shown("profileList"), nullptr) << width;
        EXPECT_FALSE(QuickHarness::isShown(item("profileColumns"))) << width;
        // Layout follows a resize with some delay, so the card is found and measured anew on each
        // poll. Its right edge must leave 24 pixels free: at a width of 1024 it may lie at 1000 at
        // most, and at 599 at 575.
        EXPECT_TRUE(waitFor([&] {
            QQuickItem* card = item("resumeCard");
            return card && card->mapToScene({card->width(), 0}).x() <= width - 24;
        })) << width
            << ": the cards fit the window";
    }
    screens.quick().saveScreenshot("profile_599x800");
}

TEST_F(ProfileScreen, TheSearchFindsSkillsAndAddsOneByKeyboard) {
    open();
    ASSERT_TRUE(typeInto("skillSearchField", "kaf"));
    EXPECT_TRUE(waitFor([&] { return screens.quick().findAll("skillMatch").size() == 2; }));
    // No skill is named exactly "kaf", so adding it is offered next to the two matches.
    ASSERT_NE(shown("addSkillRow"), nullptr);
    EXPECT_EQ(item("skillCategory")->property("text").toString(), QStringLiteral("Technical  ▾"));
    screens.quick().saveScreenshot("profile_skill_search");

    screens.quick().typeText("ka");  // "kafka": Kafka matches exactly, nothing to add
    EXPECT_TRUE(waitFor([&] { return !QuickHarness::isShown(item("addSkillRow")); }));
    screens.quick().pressKey(Qt::Key_Return);
    // Gives queued events a turn before the count, so that the effect of Return has been handled
    // when the stored skills are read.
    QTest::qWait(0);
    EXPECT_EQ(storedSkills().size(), 5u);

    QQuickItem* field = item("skillSearchField");
    // Replaces the whole text at once, where typing would have added to "kafka".
    field->setProperty("text", QStringLiteral("Rust"));
    EXPECT_TRUE(waitFor([&] { return QuickHarness::isShown(item("skillNotFound")); }));
    // The category from its drop-down, by keyboard: the last one is "Soft skills".
    item("skillCategory")->forceActiveFocus(Qt::TabFocusReason);
    screens.quick().pressKey(Qt::Key_Space);
    QObject* menu = item("skillCategory")->findChild<QObject*>("skillCategoryMenu");
    ASSERT_NE(menu, nullptr);
    // Opened from the keyboard, the menu highlights its first entry, once
    // the open has settled; the arrows go on from there.
    ASSERT_TRUE(waitFor([&] {
        return menu->property("opened").toBool() && menu->property("currentIndex").toInt() == 0;
    }));
    // Six steps down from index 0 reach index 6, the last of the seven categories. This only works
    // after the wait above, since an arrow pressed before the highlight settles would start from
    // another place.
    for (int step = 0; step < 6; ++step) {
        screens.quick().pressKey(Qt::Key_Down);
    }
    screens.quick().pressKey(Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] {
        return item("skillCategory")->property("text").toString().startsWith("Soft skills");
    }));
    // The menu had the focus, so it must return to the field before Return can add the skill.
    field->forceActiveFocus();
    screens.quick().pressKey(Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return field->property("text").toString().isEmpty(); }))
        << "an added skill empties the field";
    // A new skill goes to the end of the list, with a fixed text as its evidence and the category
    // in its stored form, "soft", not the label "Soft skills".
    EXPECT_EQ(storedSkills().back(), (Skill{"Rust", "Added by you", QStringLiteral("soft")}));
    field->setProperty("text", QStringLiteral("Listening"));
    EXPECT_TRUE(waitFor([&] { return QuickHarness::isShown(item("addSkillRow")); }));
    EXPECT_TRUE(item("skillCategory")->property("text").toString().startsWith("Soft skills"))
        << "the chosen category stays";

    // A refused name stays in the field.
    field->setProperty("text", QString(61, u'r'));
    // The name is 61 letters long, which is more than the page accepts.
    screens.quick().pressKey(Qt::Key_Return);
    // This passes when the wait runs out with the field still filled, so it takes the full waiting
    // time. A single look right after Return could come before the field had a chance to empty.
    EXPECT_FALSE(waitFor([&] { return field->property("text").toString().isEmpty(); }));
}

// The skill category menu is as wide as its longest category, each shown
// whole, and lies within the window, wide or smallest.
TEST_F(ProfileScreen, TheCategoryMenuShowsEachCategoryWholeWithinTheWindow) {
    open();
    for (const QSize size : {QSize(1280, 800), QSize(440, 420)}) {
        SCOPED_TRACE(size.width());
        screens.quick().resize(size);
        // The resize is only finished for this test once the layout for that width shows: two
        // columns at 1280, the list at 440. The field is looked up after that, in its new place.
        ASSERT_NE(shown(size.width() > 1024 ? "profileColumns" : "profileList"), nullptr);
        QQuickItem* field = shown("skillSearchField");
        ASSERT_NE(field, nullptr);
        field->forceActiveFocus();
        field->setProperty("text", QStringLiteral("Rust"));
        ASSERT_NE(shown("addSkillRow"), nullptr);
        // Focus is given as if by Tab, so the following Space opens the menu the way a keyboard
        // user would.
        item("skillCategory")->forceActiveFocus(Qt::TabFocusReason);
        screens.quick().pressKey(Qt::Key_Space);
        QObject* menu = item("skillCategory")->findChild<QObject*>("skillCategoryMenu");
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(waitFor([&] { return menu->property("opened").toBool(); }));
        const int count = menu->property("count").toInt();
        // Guards the loop below: with no entries it would check nothing and still pass.
        ASSERT_EQ(count, 7);
        QStringList cut;
        for (int index = 0; index < count; ++index) {
            QQuickItem* entry = nullptr;
            // The menu's C++ type is not public, so its itemAt is called by name through the
            // meta-object. The entry starts as null and stays so if the call fails, which the next
            // check catches.
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, entry),
                                      Q_ARG(int, index));
            ASSERT_NE(entry, nullptr);
            const auto* label = entry->property("contentItem").value<QQuickItem*>();
            // A label without a width has not been laid out yet, and whether it is truncated means
            // nothing until then.
            ASSERT_TRUE(waitFor([&] { return label->width() > 0; }));
            if (label->property("truncated").toBool()) {
                // Cut labels are gathered instead of failing at once, so one run names them all.
                cut << entry->property("text").toString();
            }
            const QRectF box = QuickHarness::sceneRect(entry);
            EXPECT_TRUE(QRectF(QPointF(0, 0), size).contains(box))
                << entry->property("text").toString().toStdString() << " lies within the window";
        }
        EXPECT_TRUE(cut.isEmpty()) << "cut: " << cut.join(", ").toStdString();
        screens.quick().saveScreenshot(
            QStringLiteral("profile_category_menu_%1x%2").arg(size.width()).arg(size.height()));
        screens.quick().pressKey(Qt::Key_Escape);
        // The menu must be closed before the next round resizes the window and opens it again, or
        // that round's check for an open menu could be met by this one.
        ASSERT_TRUE(waitFor([&] { return !menu->property("visible").toBool(); }));
    }
}

TEST_F(ProfileScreen, RemovingASkillOffersUndo) {
    open();
    ASSERT_TRUE(typeInto("skillSearchField", "terra"));
    QQuickItem* match = shown("skillMatch");
    ASSERT_NE(match, nullptr);
    // From the keyboard: the match's remove button, then Space.
    QQuickItem* remove = match->findChild<QQuickItem*>("chipRemove");
    ASSERT_NE(remove, nullptr);
    remove->forceActiveFocus(Qt::TabFocusReason);
    screens.quick().pressKey(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return snackBar() == QStringLiteral("Removed Terraform"); }));
    // The skill leaves the database at once, before the undo offer is used or runs out.
    EXPECT_EQ(storedSkills().size(), 4u);
    screens.quick().saveScreenshot("profile_skill_removed");
    QQuickItem* undo = shown("snackBarAction");
    ASSERT_NE(undo, nullptr);
    ASSERT_TRUE(screens.quick().click(undo));
    EXPECT_TRUE(waitFor([&] { return storedSkills().size() == 5u; }));
    // Undo puts the skill back at its old index 3, between Go and Mentoring, and not at the end
    // where a newly added one goes.
    EXPECT_EQ(storedSkills()[3].name, QStringLiteral("Terraform"));
}

TEST_F(ProfileScreen, TheStoryDialogKeepsARefusedStoryAndSavesAFixedOne) {
    open();
    ASSERT_TRUE(screens.quick().click(shown("addStory")));
    QQuickItem* dialogTitle = shown("storyTitle");
    ASSERT_NE(dialogTitle, nullptr);
    // Nothing was clicked in the dialog, so this also needs the title to take the focus when the
    // dialog opens.
    screens.quick().typeText("Shipped under a deadline");
    ASSERT_TRUE(screens.quick().click(shown("saveStory")));
    EXPECT_TRUE(
        waitFor([&] { return snackBar() == QStringLiteral("Write at least what you did."); }));
    // The refused save must leave the dialog open with the typed title in it, since the rest of
    // the test completes that same story.
    EXPECT_TRUE(QuickHarness::isShown(item("storyDialog")) || QuickHarness::isShown(dialogTitle));
    EXPECT_TRUE(item("saveStory")->isEnabled()) << "buttons come back";
    // From the keyboard: Tab from the title through situation and task to
    // the action, then Save story with Space.
    item("storyTitle")->findChild<QQuickItem*>("storyArea")->forceActiveFocus();
    // Three presses lead from the title to the situation, the task and then the action. A field
    // added between them would change this number.
    for (int field = 0; field < 3; ++field) {
        screens.quick().pressKey(Qt::Key_Tab);
    }
    ASSERT_TRUE(item("storyAction")->findChild<QQuickItem*>("storyArea")->hasActiveFocus());
    screens.quick().typeText("Cut scope with the product owner");
    screens.quick().saveScreenshot("profile_story_dialog");
    item("saveStory")->forceActiveFocus(Qt::TabFocusReason);
    screens.quick().pressKey(Qt::Key_Space);
    // Two stories were stored at the start, so the third row is the one just saved.
    EXPECT_TRUE(waitFor([&] { return screens.quick().findAll("storyRow").size() == 3; }));
    EXPECT_TRUE(waitFor([&] { return !QuickHarness::isShown(item("storyTitle")); }));

    // Escape closes without saving.
    ASSERT_TRUE(screens.quick().click(shown("addStory")));
    ASSERT_NE(shown("storyTitle"), nullptr);
    screens.quick().typeText("Never saved");
    screens.quick().pressKey(Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return !QuickHarness::isShown(item("storyTitle")); }));
    EXPECT_EQ(screens.quick().findAll("storyRow").size(), 3);
}

// In the smallest window the dialog is taller than the window leaves room
// for: what the keyboard reaches comes into view, field after field, and the
// buttons stay in view below the fields.
TEST_F(ProfileScreen, TheStoryDialogInTheSmallestWindowShowsEachFieldTabReaches) {
    const QSize smallest{440, 420};
    open(smallest);
    shown("addStory")->forceActiveFocus(Qt::TabFocusReason);
    screens.quick().pressKey(Qt::Key_Space);
    QQuickItem* dialog = shown("storyTitle");
    ASSERT_NE(dialog, nullptr);
    // The named field is a wrapper around a text area, and the focus lands on that inner area.
    // Focus is therefore checked on the area, while visibility is checked on the whole field.
    const auto area = [&](const char* field) {
        return item(field)->findChild<QQuickItem*>("storyArea");
    };
    ASSERT_TRUE(waitFor([&] { return area("storyTitle")->hasActiveFocus(); }));
    const auto inSight = [&](QQuickItem* target) {
        return waitFor([&] { return screens.quick().inSight(target); });
    };
    const char* fields[] = {"storyTitle", "storySituation", "storyTask", "storyAction",
                            "storyResult"};
    QStringList hidden;
    for (const char* field : fields) {
        // The title has the focus from the opening, so the first round must not press Tab, or each
        // later check would be one field ahead.
        if (field != fields[0]) {
            screens.quick().pressKey(Qt::Key_Tab);
        }
        ASSERT_TRUE(area(field)->hasActiveFocus()) << field;
        // Each field receives its own name as text, so the check after the loop can tell that the
        // last text went into the last field.
        screens.quick().typeText(QString::fromLatin1(field));
        if (!inSight(item(field))) {
            hidden << QString::fromLatin1(field);
        }
        // Checked in every round, because scrolling the fields must not carry the buttons away
        // with them.
        EXPECT_TRUE(inSight(shown("saveStory"))) << "Save story, with " << field;
    }
    EXPECT_TRUE(hidden.isEmpty()) << "out of view: " << hidden.join(", ").toStdString();
    EXPECT_EQ(area("storyResult")->property("text").toString(), "storyResult");
    screens.quick().saveScreenshot("profile_story_dialog_result_440x420");
    screens.quick().pressKey(Qt::Key_Tab);
    EXPECT_TRUE(waitFor([&] { return item("cancelStory")->hasActiveFocus(); }));

    // And back up with Shift+Tab to the title.
    screens.quick().pressKey(Qt::Key_Backtab);
    // The Shift+Tab above already moved from Cancel to the result, index 4, so that round presses
    // nothing. The four rounds after it press once each and end at the title, index 0.
    for (int field = 4; field >= 0; --field) {
        if (field < 4) {
            screens.quick().pressKey(Qt::Key_Backtab);
        }
        ASSERT_TRUE(area(fields[field])->hasActiveFocus()) << fields[field];
        EXPECT_TRUE(inSight(item(fields[field]))) << fields[field];
    }
    screens.quick().saveScreenshot("profile_story_dialog_title_440x420");
}

// The page's other dialogs in the smallest window: opened from the keyboard,
// each lies within the window with its focused button in view.
TEST_F(ProfileScreen, ItsDialogsFitTheSmallestWindow) {
    const QSize smallest{440, 420};
    open(smallest);
    // Each entry names the button that opens a dialog, the dialog itself and the button in it that
    // should hold the focus.
    const struct {
        const char* opener;
        const char* dialog;
        const char* focused;
    } dialogs[] = {{"deleteStory", "deleteStoryDialog", "cancelDeleteStory"},
                   {"viewResumeText", "resumeTextDialog", "closeResumeText"}};
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.dialog);
        QQuickItem* opener = shown(dialog.opener);
        ASSERT_NE(opener, nullptr);
        opener->forceActiveFocus(Qt::TabFocusReason);
        screens.quick().pressKey(Qt::Key_Space);
        QQuickItem* focused = shown(dialog.focused);
        ASSERT_NE(focused, nullptr);
        // Only the resume text dialog gets its focus from the test. The delete dialog must focus
        // its Cancel button by itself, and the next check would fail if it did not.
        if (QString::fromLatin1(dialog.focused) == "closeResumeText") {
            focused->forceActiveFocus(Qt::TabFocusReason);
        }
        EXPECT_TRUE(waitFor([&] { return focused->hasActiveFocus(); }));
        EXPECT_TRUE(waitFor([&] { return screens.quick().inSight(focused); }));
        // Starts from the focused button and finds the popup around it, so the whole dialog is
        // measured and not just the button.
        const QQuickItem* box = QuickHarness::popupOf(focused);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(QRectF(QPointF(0, 0), smallest).contains(QuickHarness::sceneRect(box)))
            << "the dialog lies within the window";
        screens.quick().saveScreenshot(QStringLiteral("profile_%1_440x420").arg(dialog.dialog));
        screens.quick().pressKey(Qt::Key_Escape);
        EXPECT_TRUE(waitFor([&] { return !QuickHarness::isShown(focused); }));
    }
}

TEST_F(ProfileScreen, AStoryOpensForEditingFromTheKeyboard) {
    open();
    // Back from "Add a story" past the last story's delete button.
    shown("addStory")->forceActiveFocus(Qt::TabFocusReason);
    // The rows are fetched on each call, so the check always looks at the rows that exist at that
    // moment.
    const auto storyFocused = [&] {
        const QList<QQuickItem*> rows = screens.quick().findAll("storyRow");
        return std::any_of(rows.begin(), rows.end(),
                           [](QQuickItem* row) { return row->hasActiveFocus(); });
    };
    // Stops at the first story that has the focus and gives up after four presses, so a story that
    // cannot be reached fails the check below instead of looping for ever.
    for (int press = 0; press < 4 && !storyFocused(); ++press) {
        screens.quick().pressKey(Qt::Key_Backtab);
    }
    ASSERT_TRUE(storyFocused()) << "a story is reached with Tab";
    screens.quick().pressKey(Qt::Key_Space);
    ASSERT_NE(shown("storyTitle"), nullptr);
    screens.quick().pressKey(Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return !QuickHarness::isShown(item("storyTitle")); }));
}

TEST_F(ProfileScreen, DeletingAStoryAsksFirst) {
    open();
    ASSERT_TRUE(screens.quick().click(shown("deleteStory")));
    ASSERT_NE(shown("cancelDeleteStory"), nullptr);
    screens.quick().pressKey(Qt::Key_Escape);
    // Waits for the dialog to close, because the next click on the delete button needs an
    // uncovered page.
    EXPECT_TRUE(waitFor([&] { return !QuickHarness::isShown(item("cancelDeleteStory")); }));
    EXPECT_EQ(screens.quick().findAll("storyRow").size(), 2);

    ASSERT_TRUE(screens.quick().click(shown("deleteStory")));
    ASSERT_TRUE(screens.quick().click(shown("confirmDeleteStory")));
    // Two stories were there after the cancelled try, and confirming removes exactly one.
    EXPECT_TRUE(waitFor([&] { return screens.quick().findAll("storyRow").size() == 1; }));
}

TEST_F(ProfileScreen, YearsAndNotesAreSavedFromTheirFields) {
    open();
    QQuickItem* years = shown("experienceYears");
    ASSERT_TRUE(screens.quick().click(years));
    screens.quick().pressKey(Qt::Key_End);
    // The field holds "9", so End and one Backspace empty it before 75 is typed. Without them the
    // digits would join the old value.
    screens.quick().pressKey(Qt::Key_Backspace);
    screens.quick().typeText("75");
    // The field takes a number above 60 while it is being typed; the range is checked when Return
    // is pressed.
    EXPECT_EQ(years->property("text").toString(), QStringLiteral("75"));
    screens.quick().pressKey(Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] {
        return snackBar() == QStringLiteral("Years of experience must be between 0 and 60.");
    }));
    EXPECT_EQ(years->property("text").toString(), QStringLiteral("75")) << "the field keeps it";

    // From the keyboard: the notes field, then Tab to "Save notes" and Space.
    item("notesField")->forceActiveFocus();
    screens.quick().typeText("Open to relocation");
    screens.quick().pressKey(Qt::Key_Tab);
    // Shows that Tab leaves the notes field and does not insert a tab character into the text.
    EXPECT_TRUE(item("saveNotes")->hasActiveFocus());
    screens.quick().pressKey(Qt::Key_Space);
    EXPECT_TRUE(waitFor([&] { return snackBar() == QStringLiteral("Notes saved"); }));
}

// The wheel over the notes field: the page scrolls while the field has
// nothing to scroll; a field with more lines than it shows scrolls them
// first, and the page once the field is at its end. In both layouts.
TEST_F(ProfileScreen, TheWheelOverTheNotesScrollsThemToTheirEndAndThenThePage) {
    // The two layouts scroll in different views, so each size is paired with the view that scrolls
    // there.
    const struct {
        QSize size;
        const char* page;
    } layouts[] = {{{1280, 800}, "profileColumns"}, {{440, 420}, "profileList"}};
    open(layouts[0].size);
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.page);
        screens.quick().resize(layout.size);
        QQuickItem* page = shown(layout.page);
        ASSERT_NE(page, nullptr);
        QQuickItem* notes = shown("notesField");
        ASSERT_NE(notes, nullptr);
        // The notes' own view, which the field lies in.
        auto* own = qobject_cast<QQuickItem*>(notes->parentItem()->parentItem());
        // A flickable keeps its children in a content item, so the field's parent is that item and
        // the parent's parent is the view. This check stops the test if another item is ever put
        // between them.
        ASSERT_TRUE(own && own->inherits("QQuickFlickable"));
        const auto y = [](QQuickItem* view) { return view->property("contentY").toReal(); };
        const auto at = [](QQuickItem* view, const char* end) {
            return view->property(end).toBool();
        };
        // The page scrolled up to the field, which lies in the middle of the
        // window or as low as the page goes (once the page is laid out anew).
        const auto showNotes = [&] {
            auto* content = page->property("contentItem").value<QQuickItem*>();
            ASSERT_TRUE(waitFor([&] {
                // Finds the scroll position that centres the notes view, then keeps it within what
                // the page can scroll. For a view 120 high at 900 in a page 800 high, the middle
                // is 900 - 340 = 560; with 1200 of content the bottom is 400, so 400 is used. It
                // is worked out on each poll because heights can still change after a resize or a
                // new text.
                const qreal middle =
                    own->mapToItem(content, {0, 0}).y() - (page->height() - own->height()) / 2;
                const qreal bottom = page->property("contentHeight").toReal() - page->height();
                page->setProperty("contentY", std::round(std::clamp(middle, 0.0, bottom)));
                return screens.quick().inSight(own);
            }));
            // The tests below scroll the page up, which would prove nothing if it were already at
            // its top.
            ASSERT_GT(y(page), 0) << "the page can scroll up";
        };

        // Empty: the page scrolls.
        notes->setProperty("text", QString());
        showNotes();
        qreal before = y(page);
        // A positive notch scrolls towards the start and a negative one towards the end.
        ASSERT_TRUE(screens.quick().wheel(own, 1));
        EXPECT_TRUE(waitFor([&] { return y(page) < before; })) << "the page scrolls up";

        // Many lines: the field down to its end and back up to its start,
        // then the page.
        QStringList lines;
        for (int line = 1; line <= 40; ++line) {
            lines << QStringLiteral("Line %1 of the notes").arg(line);
        }
        notes->setProperty("text", lines.join('\n'));
        // The new text is laid out later; until the view is no longer at its end, it has nothing
        // to scroll and the wheel would go to the page.
        ASSERT_TRUE(waitFor([&] { return !at(own, "atYEnd"); }));
        showNotes();
        before = y(page);
        // One notch at a time, each followed by a wait until the movement stops or the end is
        // reached. A notch sent after the end would move the page and spoil the later comparison.
        // The limit of 60 keeps a field that does not scroll from looping for ever.
        for (int notch = 0; notch < 60 && !at(own, "atYEnd"); ++notch) {
            ASSERT_TRUE(screens.quick().wheel(own, -1));
            waitFor([&] { return at(own, "atYEnd") || !own->property("moving").toBool(); });
        }
        EXPECT_TRUE(at(own, "atYEnd")) << "the wheel scrolls the field to its end";
        for (int notch = 0; notch < 60 && !at(own, "atYBeginning"); ++notch) {
            ASSERT_TRUE(screens.quick().wheel(own, 1));
            waitFor([&] { return at(own, "atYBeginning") || !own->property("moving").toBool(); });
        }
        EXPECT_TRUE(at(own, "atYBeginning")) << "and back to its start";
        // The field went all the way down and back, and the page may differ by one pixel at most
        // from where it was.
        EXPECT_NEAR(y(page), before, 1) << "the page stays while the field scrolls";
        ASSERT_TRUE(screens.quick().wheel(own, 1));
        // The extra pixel matches the tolerance above, so a rounding difference cannot pass for a
        // scrolled page.
        EXPECT_TRUE(waitFor([&] { return y(page) < before - 1; })) << "then the page scrolls";
        screens.quick().saveScreenshot(QStringLiteral("profile_notes_wheel_%1x%2")
                                           .arg(layout.size.width())
                                           .arg(layout.size.height()));
    }
}

TEST_F(ProfileScreen, SavedNotesShowAgainOnTheNextVisit) {
    // What an earlier run stored fills the field when the page opens.
    put("notes", "notes", "Notice period: one month");
    open();
    // Finds the field again on each poll, so the same check serves the first page and the one made
    // on the second visit.
    const auto notesShown = [&](const QString& notes) {
        return waitFor([&] {
            QQuickItem* field = shown("notesField");
            return field && field->property("text").toString() == notes;
        });
    };
    ASSERT_TRUE(notesShown("Notice period: one month"));

    item("notesField")->forceActiveFocus();
    // Moves the cursor behind the stored text, so the new words are added to its end, as the final
    // comparison expects.
    screens.quick().pressKey(Qt::Key_End);
    screens.quick().typeText("; open to relocation");
    screens.quick().pressKey(Qt::Key_Tab);
    ASSERT_TRUE(item("saveNotes")->hasActiveFocus());
    screens.quick().pressKey(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return snackBar() == QStringLiteral("Notes saved"); }));

    // Away and back: a new visit, with a new holder, shows what was saved,
    // also when the holder has read the notes before its page is made (the
    // window draws no frame meanwhile, so the page waits).
    screens.router().go("/history");
    ASSERT_TRUE(screens.waitForPath("/history"));
    // The old page must be gone first. Otherwise its notes field could be found later and taken
    // for that of the new visit.
    ASSERT_TRUE(waitFor([&] { return item("notesField") == nullptr; }));
    screens.quick().window()->hide();
    screens.router().go("/profile");
    // The holder exists as soon as the router has moved, before any page is built, which is what
    // lets the test watch it read the notes alone.
    QObject* visit = screens.router().shellPages()->top()->holder();
    ASSERT_NE(visit, nullptr);
    ASSERT_TRUE(waitFor([&] { return visit->property("notesFilled").toBool(); }));
    EXPECT_EQ(item("notesField"), nullptr) << "the page is not made yet";
    screens.quick().window()->show();
    ASSERT_TRUE(screens.waitForPath("/profile"));
    EXPECT_TRUE(notesShown("Notice period: one month; open to relocation"));
    // The notes card in view, for the screenshot.
    QQuickItem* scroller = shown("profileColumns");
    ASSERT_NE(scroller, nullptr);
    // The card's place is measured from the top of the view, which equals its place in the content
    // while the view is not scrolled. The 24 pixels leave a margin above the card.
    scroller->setProperty("contentY", item("notesCard")->mapToItem(scroller, {0, 0}).y() - 24);
    screens.quick().saveScreenshot("profile_notes_after_return");
}

TEST_F(ProfileScreen, AStoredDocumentThatCannotBeReadShowsTheDatabaseFailure) {
    // Notes stored by an older version with a date the table layer cannot read.
    put("notes", "notes", "Notice period: one month");
    // A raw statement is needed because the normal insert takes a real date and could not store
    // this text.
    test::runTask(screens.profile().database()->customStatement(QStringLiteral(
        "UPDATE context_documents SET updated_at = 'yesterday' WHERE kind = 'notes'")));
    const QString failure =
        QStringLiteral("Database error: Expected an integer, found 'yesterday'");
    // Opened as usual: the page says so instead of showing empty cards alone.
    open();
    EXPECT_TRUE(waitFor([&] { return snackBar() == failure; }));
    screens.quick().saveScreenshot("profile_unreadable_document");

    // Again with the holder's read failed before its page is made (the
    // window draws no frame meanwhile, so the page waits).
    screens.router().go("/history");
    ASSERT_TRUE(screens.waitForPath("/history"));
    // The bar goes by itself after a few seconds.
    ASSERT_TRUE(QuickHarness::waitFor(
        [&] { return item("resumeCard") == nullptr && snackBar().isEmpty(); }, 20000));
    // The earlier page and its message are both gone by now, so the message found at the end must
    // come from the second visit.
    screens.quick().window()->hide();
    screens.router().go("/profile");
    QObject* visit = screens.router().shellPages()->top()->holder();
    ASSERT_NE(visit, nullptr);
    ASSERT_TRUE(waitFor([&] { return visit->property("status").toString() == "Failed"; }));
    EXPECT_EQ(item("resumeCard"), nullptr) << "the page is not made yet";
    screens.quick().window()->show();
    ASSERT_TRUE(screens.waitForPath("/profile"));
    EXPECT_TRUE(waitFor([&] { return snackBar() == failure; }));
}

TEST_F(ProfileScreen, CrossingTheWideLayoutKeepsWhatTheCardsHold) {
    open();
    ASSERT_TRUE(typeInto("skillSearchField", "kaf"));
    // A QPointer turns null when its object is destroyed, so the loop below can tell a card that
    // was moved from one that was deleted and made again.
    const QPointer<QQuickItem> voiceCard = shown("voiceProfileCard");
    ASSERT_NE(voiceCard, nullptr);
    const QPointer<QObject> voice = voiceCard->property("voice").value<QObject*>();
    ASSERT_NE(voice, nullptr);
    ASSERT_TRUE(screens.quick().click(shown("addStory")));
    ASSERT_NE(shown("storyTitle"), nullptr);
    screens.quick().typeText("Half written");

    // The widths lead from two columns to the list, back to two columns and to the list once more,
    // so the line at 1024 is crossed three times, in both directions.
    for (const QSize size : {QSize{900, 800}, QSize{1280, 800}, QSize{440, 420}}) {
        screens.quick().resize(size);
        ASSERT_TRUE(waitFor([&] {
            return QuickHarness::isShown(
                item(size.width() > 1024 ? "profileColumns" : "profileList"));
        })) << size.width();
        EXPECT_TRUE(QuickHarness::isShown(item("storyTitle"))) << size.width();
        EXPECT_EQ(text("storyTitle"), "Half written");
        EXPECT_EQ(text("skillSearchField"), "kaf");
        // One card in the whole scene means that no second copy was made for the other layout.
        EXPECT_EQ(screens.quick().findAll("voiceProfileCard").size(), 1);
        ASSERT_EQ(item("voiceProfileCard"), voiceCard.data()) << "the same card";
        // The pointer would have become null if the voice object had been destroyed with a layout.
        EXPECT_NE(voice, nullptr) << "the same holder";
    }
    screens.quick().saveScreenshot("profile_story_dialog_440x420");
    screens.quick().pressKey(Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return !QuickHarness::isShown(item("storyTitle")); }));
    screens.quick().saveScreenshot("profile_440x420");
    // The keyboard still reaches the cards in their new places.
    item("skillSearchField")->forceActiveFocus();
    screens.quick().pressKey(Qt::Key_Tab);
    EXPECT_TRUE(waitFor([&] { return item("clearSkillSearch")->hasActiveFocus(); }));
}

TEST_F(ProfileScreen, TheResumeTextIsLaidOutOnlyWhileItsDialogIsOpen) {
    open();
    // Looked up inside the card, as the dialog belongs to it and exists even while closed.
    QObject* dialog = shown("resumeCard")->findChild<QObject*>("resumeTextDialog");
    ASSERT_NE(dialog, nullptr);
    QQuickItem* full = dialog->findChild<QQuickItem*>("resumeFullText");
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(full->property("text").toString().isEmpty()) << "the closed dialog holds no text";
    ASSERT_TRUE(screens.quick().click(shown("viewResumeText")));
    EXPECT_TRUE(waitFor([&] {
        return full->property("text").toString().startsWith("Ann Lee, platform engineer");
    }));
    // Closed through its own method, so the text must go however the dialog is closed and not just
    // after a press on its button.
    QMetaObject::invokeMethod(dialog, "close");
    EXPECT_TRUE(waitFor([&] { return full->property("text").toString().isEmpty(); }));
}

TEST_F(ProfileScreen, UploadingOpensTheFileDialogAndTheAnalysisFollows) {
    // The folder and the PDF in it are deleted when this object goes out of scope, so it must live
    // until the upload has been read.
    QTemporaryDir files;
    const QString pdf = files.filePath("new.pdf");
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(test::samplePdf({"Bea Park", "Skills: Rust"}));
    out.close();
    // The reply is queued before the upload starts, so the analysis finds it waiting: one skill
    // and four years.
    screens.profile().llm().skillsReplies.push_back(
        R"({"skills":[{"name":"Rust","evidence":"","category":"technical"}],"experienceYears":4})");
    open();
    QQuickItem* upload = shown("uploadResume");
    EXPECT_EQ(upload->property("text").toString(), QStringLiteral("Replace resume"));
    upload->forceActiveFocus();
    screens.quick().pressKey(Qt::Key_Space);
    QObject* dialog = upload->parent()->findChild<QObject*>("resumeFileDialog");
    // The file dialog need not hang under the button's direct parent, so the search climbs one
    // parent at a time until a subtree contains it or no parent is left.
    for (QObject* at = upload; at && !dialog; at = at->parent()) {
        dialog = at->findChild<QObject*>("resumeFileDialog");
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(waitFor([&] { return dialog->property("visible").toBool(); }));
    // What choosing the file does (the dialog's own file list is Qt's).
    QMetaObject::invokeMethod(dialog, "reject");
    EXPECT_TRUE(waitFor([&] { return !dialog->property("visible").toBool(); }));
    // Hands the file to the holder directly, with the dialog already closed, so the test does not
    // depend on the dialog's file list.
    QMetaObject::invokeMethod(screens.router().shellPages()->top()->holder(), "uploadResume",
                              Q_ARG(QUrl, QUrl::fromLocalFile(pdf)));
    EXPECT_TRUE(waitFor([&] { return text("resumeSummary").startsWith("new.pdf · "); }));
    // The five old skills are replaced and not added to, and a single one is written without the
    // plural s.
    EXPECT_TRUE(waitFor([&] { return text("skillsHeading").endsWith(": 1 skill"); }));
    EXPECT_TRUE(waitFor([&] {
        return item("experienceYears")->property("text").toString() == "4";
    })) << "years the AI read from the old résumé give way to the new résumé's";
}

}  // namespace
}  // namespace tandiq
