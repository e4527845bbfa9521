#include <gtest/gtest.h>
#include <algorithm>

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

const AuthUser kAnn{QStringLiteral("ann@example.com"), QStringLiteral("u1"), QString()};

// The profile page inside the real screens, over a real database.
class ProfileScreen : public ::testing::Test {
protected:
    void SetUp() override {
        put("resume", "Ann Lee CV.pdf",
            "Ann Lee, platform engineer at Acme Payments.\nSkills: Kafka, Kafka Streams, Go, "
            "Terraform\nBuilt the settlement pipeline that moves 2 million payments a day; led "
            "the move from cron jobs to Kafka Streams and cut the nightly batch from four hours "
            "to twenty minutes.\nMentored five engineers.");
        put("resume_skills", "resume_skills",
            encodeSkills({{"Kafka", "Settlement pipeline", QStringLiteral("technical")},
                          {"Kafka Streams", "Batch to streams", QStringLiteral("technical")},
                          {"Go", "", QStringLiteral("technical")},
                          {"Terraform", "", QStringLiteral("tools")},
                          {"Mentoring", "Five engineers", QStringLiteral("management")}}));
        put("stories", "stories",
            encodeStories(
                {{"1", "Cut the nightly batch", "Payments settled overnight",
                  "Make settlement faster", "Moved the batch to Kafka Streams",
                  "Four hours down to twenty minutes"},
                 {"2", "Calmed a release conflict", "", "", "Set up one daily call", ""}}));
        put("experience_years", "resume", "9");
    }

    void put(const char* kind, const QString& name, const QString& content) {
        test::runTask(screens.profile().database()->upsert(
            screens.profile().database()->contextDocuments(),
            ContextDocumentsCompanion::insert(QString::fromUtf8(kind), name, content,
                                              QDateTime::currentDateTime())));
    }

    void open(QSize size = {1280, 800}) {
        ASSERT_TRUE(screens.start(size)) << screens.quick().lastErrors().toStdString();
        ASSERT_TRUE(screens.signInAs(kAnn));
        ASSERT_TRUE(screens.waitForPath("/mode"));
        screens.mode().setMode(AppMode::live);
        screens.router().go("/profile");
        ASSERT_TRUE(screens.waitForPath("/profile"));
        ASSERT_NE(shown("resumeCard"), nullptr);
        QTest::mouseMove(screens.quick().window(), QPoint(size.width() - 5, size.height() - 5));
    }

    QQuickItem* item(const QString& name) { return screens.quick().find(name); }
    QQuickItem* shown(const QString& name) { return screens.waitForShown(name); }
    bool waitFor(const std::function<bool()>& condition) {
        return QuickHarness::waitFor(condition);
    }
    QString text(const QString& name) {
        QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QString();
    }
    QString snackBar() {
        QQuickItem* bar = item("snackBar");
        if (!bar || !bar->isVisible()) {
            return QString();
        }
        for (QQuickItem* child : bar->childItems()) {
            if (child->inherits("QQuickText")) {
                return child->property("text").toString();
            }
        }
        return QString();
    }
    // Clicks into a field and types.
    void typeInto(const QString& name, const QString& typed) {
        QQuickItem* field = shown(name);
        ASSERT_NE(field, nullptr) << name.toStdString();
        screens.quick().click(field);
        screens.quick().typeText(typed);
    }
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
    EXPECT_EQ(text("resumeSummary"), QStringLiteral("Ann Lee CV.pdf · 286 characters"));
    EXPECT_EQ(text("skillsHeading"), QStringLiteral("Skills found in your resume: 5 skills"));
    EXPECT_EQ(item("experienceYears")->property("text").toString(), QStringLiteral("9"));
    EXPECT_EQ(screens.quick().findAll("storyRow").size(), 2);
    EXPECT_EQ(text("storySummary"), QStringLiteral("Four hours down to twenty minutes"));
    ASSERT_NE(shown("denoiseSwitch"), nullptr);
    EXPECT_TRUE(item("denoiseSwitch")->property("checked").toBool());
    EXPECT_FALSE(item("cloudSwitch")->property("checked").toBool());
    EXPECT_NE(shown("voiceProfileCard"), nullptr);
    QQuickItem* first = shown("profileFirstColumn");
    QQuickItem* second = shown("profileSecondColumn");
    ASSERT_TRUE(first && second);
    EXPECT_GT(second->mapToScene({0, 0}).x(), first->mapToScene({0, 0}).x());
    EXPECT_DOUBLE_EQ(first->width(), second->width());
    screens.quick().saveScreenshot("profile_1280x800");

    // Leaving, the page fades out with its screen still there.
    screens.router().go("/history");
    EXPECT_TRUE(screens.waitForPath("/history"));
    EXPECT_TRUE(waitFor([&] { return item("resumeCard") == nullptr; }));
}

TEST_F(ProfileScreen, OneListUpTo1024AndTwoColumnsAbove) {
    open({1025, 800});
    EXPECT_NE(shown("profileColumns"), nullptr);
    for (const int width : {1024, 600, 599}) {
        screens.quick().resize({width, 800});
        EXPECT_NE(shown("profileList"), nullptr) << width;
        EXPECT_FALSE(QuickHarness::isShown(item("profileColumns"))) << width;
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
    typeInto("skillSearchField", "kaf");
    EXPECT_TRUE(waitFor([&] { return screens.quick().findAll("skillMatch").size() == 2; }));
    ASSERT_NE(shown("addSkillRow"), nullptr);
    EXPECT_EQ(item("skillCategory")->property("text").toString(), QStringLiteral("Technical  ▾"));
    screens.quick().saveScreenshot("profile_skill_search");

    screens.quick().typeText("ka");  // "kafka": Kafka matches exactly, nothing to add
    EXPECT_TRUE(waitFor([&] { return !QuickHarness::isShown(item("addSkillRow")); }));
    screens.quick().pressKey(Qt::Key_Return);
    QTest::qWait(0);
    EXPECT_EQ(storedSkills().size(), 5u);

    QQuickItem* field = item("skillSearchField");
    field->setProperty("text", QStringLiteral("Rust"));
    EXPECT_TRUE(waitFor([&] { return QuickHarness::isShown(item("skillNotFound")); }));
    // The category from its drop-down, by keyboard: the last one is "Soft skills".
    item("skillCategory")->forceActiveFocus(Qt::TabFocusReason);
    screens.quick().pressKey(Qt::Key_Space);
    QObject* menu = item("skillCategory")->findChild<QObject*>("skillCategoryMenu");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(waitFor([&] { return menu->property("opened").toBool(); }));
    for (int step = 0; step < 7; ++step) {
        screens.quick().pressKey(Qt::Key_Down);
    }
    screens.quick().pressKey(Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] {
        return item("skillCategory")->property("text").toString().startsWith("Soft skills");
    }));
    field->forceActiveFocus();
    screens.quick().pressKey(Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return field->property("text").toString().isEmpty(); }))
        << "an added skill empties the field";
    EXPECT_EQ(storedSkills().back(), (Skill{"Rust", "Added by you", QStringLiteral("soft")}));
    field->setProperty("text", QStringLiteral("Listening"));
    EXPECT_TRUE(waitFor([&] { return QuickHarness::isShown(item("addSkillRow")); }));
    EXPECT_TRUE(item("skillCategory")->property("text").toString().startsWith("Soft skills"))
        << "the chosen category stays";

    // A refused name stays in the field.
    field->setProperty("text", QString(61, u'r'));
    screens.quick().pressKey(Qt::Key_Return);
    EXPECT_FALSE(waitFor([&] { return field->property("text").toString().isEmpty(); }));
}

TEST_F(ProfileScreen, RemovingASkillOffersUndo) {
    open();
    typeInto("skillSearchField", "terra");
    QQuickItem* match = shown("skillMatch");
    ASSERT_NE(match, nullptr);
    // From the keyboard: the match's remove button, then Space.
    QQuickItem* remove = match->findChild<QQuickItem*>("chipRemove");
    ASSERT_NE(remove, nullptr);
    remove->forceActiveFocus(Qt::TabFocusReason);
    screens.quick().pressKey(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return snackBar() == QStringLiteral("Removed Terraform"); }));
    EXPECT_EQ(storedSkills().size(), 4u);
    screens.quick().saveScreenshot("profile_skill_removed");
    QQuickItem* undo = shown("snackBarAction");
    ASSERT_NE(undo, nullptr);
    screens.quick().click(undo);
    EXPECT_TRUE(waitFor([&] { return storedSkills().size() == 5u; }));
    EXPECT_EQ(storedSkills()[3].name, QStringLiteral("Terraform"));
}

TEST_F(ProfileScreen, TheStoryDialogKeepsARefusedStoryAndSavesAFixedOne) {
    open();
    screens.quick().click(shown("addStory"));
    QQuickItem* dialogTitle = shown("storyTitle");
    ASSERT_NE(dialogTitle, nullptr);
    screens.quick().typeText("Shipped under a deadline");
    screens.quick().click(shown("saveStory"));
    EXPECT_TRUE(
        waitFor([&] { return snackBar() == QStringLiteral("Write at least what you did."); }));
    EXPECT_TRUE(QuickHarness::isShown(item("storyDialog")) || QuickHarness::isShown(dialogTitle));
    EXPECT_TRUE(item("saveStory")->isEnabled()) << "buttons come back";
    // From the keyboard: Tab from the title through situation and task to
    // the action, then Save story with Space.
    item("storyTitle")->findChild<QQuickItem*>("storyArea")->forceActiveFocus();
    for (int field = 0; field < 3; ++field) {
        screens.quick().pressKey(Qt::Key_Tab);
    }
    ASSERT_TRUE(item("storyAction")->findChild<QQuickItem*>("storyArea")->hasActiveFocus());
    screens.quick().typeText("Cut scope with the product owner");
    screens.quick().saveScreenshot("profile_story_dialog");
    item("saveStory")->forceActiveFocus(Qt::TabFocusReason);
    screens.quick().pressKey(Qt::Key_Space);
    EXPECT_TRUE(waitFor([&] { return screens.quick().findAll("storyRow").size() == 3; }));
    EXPECT_TRUE(waitFor([&] { return !QuickHarness::isShown(item("storyTitle")); }));

    // Escape closes without saving.
    screens.quick().click(shown("addStory"));
    ASSERT_NE(shown("storyTitle"), nullptr);
    screens.quick().typeText("Never saved");
    screens.quick().pressKey(Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return !QuickHarness::isShown(item("storyTitle")); }));
    EXPECT_EQ(screens.quick().findAll("storyRow").size(), 3);
}

TEST_F(ProfileScreen, AStoryOpensForEditingFromTheKeyboard) {
    open();
    // Back from "Add a story" past the last story's delete button.
    shown("addStory")->forceActiveFocus(Qt::TabFocusReason);
    const auto storyFocused = [&] {
        const QList<QQuickItem*> rows = screens.quick().findAll("storyRow");
        return std::any_of(rows.begin(), rows.end(),
                           [](QQuickItem* row) { return row->hasActiveFocus(); });
    };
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
    screens.quick().click(shown("deleteStory"));
    ASSERT_NE(shown("cancelDeleteStory"), nullptr);
    screens.quick().pressKey(Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return !QuickHarness::isShown(item("cancelDeleteStory")); }));
    EXPECT_EQ(screens.quick().findAll("storyRow").size(), 2);

    screens.quick().click(shown("deleteStory"));
    screens.quick().click(shown("confirmDeleteStory"));
    EXPECT_TRUE(waitFor([&] { return screens.quick().findAll("storyRow").size() == 1; }));
}

TEST_F(ProfileScreen, YearsAndNotesAreSavedFromTheirFields) {
    open();
    QQuickItem* years = shown("experienceYears");
    screens.quick().click(years);
    screens.quick().pressKey(Qt::Key_End);
    screens.quick().pressKey(Qt::Key_Backspace);
    screens.quick().typeText("75");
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
    EXPECT_TRUE(item("saveNotes")->hasActiveFocus());
    screens.quick().pressKey(Qt::Key_Space);
    EXPECT_TRUE(waitFor([&] { return snackBar() == QStringLiteral("Notes saved"); }));
}

TEST_F(ProfileScreen, SavedNotesShowAgainOnTheNextVisit) {
    // What an earlier run stored fills the field when the page opens.
    put("notes", "notes", "Notice period: one month");
    open();
    const auto notesShown = [&](const QString& notes) {
        return waitFor([&] {
            QQuickItem* field = shown("notesField");
            return field && field->property("text").toString() == notes;
        });
    };
    ASSERT_TRUE(notesShown("Notice period: one month"));

    item("notesField")->forceActiveFocus();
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
    ASSERT_TRUE(waitFor([&] { return item("notesField") == nullptr; }));
    screens.quick().window()->hide();
    screens.router().go("/profile");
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
    scroller->setProperty("contentY", item("notesCard")->mapToItem(scroller, {0, 0}).y() - 24);
    screens.quick().saveScreenshot("profile_notes_after_return");
}

TEST_F(ProfileScreen, AStoredDocumentThatCannotBeReadShowsTheDatabaseFailure) {
    // Notes stored by an older version with a date the table layer cannot read.
    put("notes", "notes", "Notice period: one month");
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
    typeInto("skillSearchField", "kaf");
    const QPointer<QQuickItem> voiceCard = shown("voiceProfileCard");
    ASSERT_NE(voiceCard, nullptr);
    const QPointer<QObject> voice = voiceCard->property("voice").value<QObject*>();
    ASSERT_NE(voice, nullptr);
    screens.quick().click(shown("addStory"));
    ASSERT_NE(shown("storyTitle"), nullptr);
    screens.quick().typeText("Half written");

    for (const QSize size : {QSize{900, 800}, QSize{1280, 800}, QSize{440, 420}}) {
        screens.quick().resize(size);
        ASSERT_TRUE(waitFor([&] {
            return QuickHarness::isShown(
                item(size.width() > 1024 ? "profileColumns" : "profileList"));
        })) << size.width();
        EXPECT_TRUE(QuickHarness::isShown(item("storyTitle"))) << size.width();
        EXPECT_EQ(text("storyTitle"), "Half written");
        EXPECT_EQ(text("skillSearchField"), "kaf");
        EXPECT_EQ(screens.quick().findAll("voiceProfileCard").size(), 1);
        ASSERT_EQ(item("voiceProfileCard"), voiceCard.data()) << "the same card";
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
    QObject* dialog = shown("resumeCard")->findChild<QObject*>("resumeTextDialog");
    ASSERT_NE(dialog, nullptr);
    auto* content = dialog->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(content, nullptr);
    QQuickItem* full = content->findChild<QQuickItem*>("resumeFullText");
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(full->property("text").toString().isEmpty()) << "the closed dialog holds no text";
    screens.quick().click(shown("viewResumeText"));
    EXPECT_TRUE(waitFor([&] {
        return full->property("text").toString().startsWith("Ann Lee, platform engineer");
    }));
    QMetaObject::invokeMethod(dialog, "close");
    EXPECT_TRUE(waitFor([&] { return full->property("text").toString().isEmpty(); }));
}

TEST_F(ProfileScreen, UploadingOpensTheFileDialogAndTheAnalysisFollows) {
    QTemporaryDir files;
    const QString pdf = files.filePath("new.pdf");
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(test::samplePdf({"Bea Park", "Skills: Rust"}));
    out.close();
    screens.profile().llm().skillsReplies.push_back(
        R"({"skills":[{"name":"Rust","evidence":"","category":"technical"}],"experienceYears":4})");
    open();
    QQuickItem* upload = shown("uploadResume");
    EXPECT_EQ(upload->property("text").toString(), QStringLiteral("Replace resume"));
    upload->forceActiveFocus();
    screens.quick().pressKey(Qt::Key_Space);
    QObject* dialog = upload->parent()->findChild<QObject*>("resumeFileDialog");
    for (QObject* at = upload; at && !dialog; at = at->parent()) {
        dialog = at->findChild<QObject*>("resumeFileDialog");
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(waitFor([&] { return dialog->property("visible").toBool(); }));
    // What choosing the file does (the dialog's own file list is Qt's).
    QMetaObject::invokeMethod(dialog, "reject");
    EXPECT_TRUE(waitFor([&] { return !dialog->property("visible").toBool(); }));
    QMetaObject::invokeMethod(screens.router().shellPages()->top()->holder(), "uploadResume",
                              Q_ARG(QUrl, QUrl::fromLocalFile(pdf)));
    EXPECT_TRUE(waitFor([&] { return text("resumeSummary").startsWith("new.pdf · "); }));
    EXPECT_TRUE(waitFor([&] { return text("skillsHeading").endsWith(": 1 skill"); }));
    EXPECT_TRUE(waitFor([&] {
        return item("experienceYears")->property("text").toString() == "4";
    })) << "years the AI read from the old résumé give way to the new résumé's";
}

}  // namespace
}  // namespace tandiq
