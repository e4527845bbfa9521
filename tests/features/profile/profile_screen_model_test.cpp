/*
 * Drives the profile page's view model as the page would, through its calls, signals and list
 * models, over a real cubit, repository and database. Calls on the screen start work that ends
 * later, so a test waits for a signal, a status or a count before it checks the outcome, and runs
 * the posted events before it checks that nothing happened. Stored rows are read back to tell what
 * was saved from what is merely shown. Signal spies are made before the call they watch, since
 * they record only what is emitted after that.
 */
#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "core/l10n/app_localizations_en.h"
#include "core/skills/skills.h"
#include "core/stories/stories.h"
#include "features/profile/presentation/qml_profile_screen.h"
#include "features/profile/presentation/skill_matches.h"
#include "profile_fixture.h"
#include "support/event_loop_helpers.h"

namespace tandiq {
namespace {

using test::runTask;
using test::waitUntil;

class ProfileScreenTest : public test::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // The listening settings share the test's database but go past the profile repository, so
        // tests can also write them directly, as another page would.
        listening = std::make_shared<ListeningSettingsStore>(db, std::make_shared<SystemClock>());
        cubit = ProfileCubit::create(ProfileCubit::UseCases{
            std::make_shared<GetProfile>(repository), std::make_shared<UploadResume>(repository),
            std::make_shared<SaveNotes>(repository),
            std::make_shared<AnalyzeResumeSkills>(repository),
            std::make_shared<SaveStory>(repository), std::make_shared<DeleteStory>(repository),
            std::make_shared<SaveSkills>(repository),
            std::make_shared<SaveExperienceYears>(repository)});
        screen = std::make_unique<qml::ProfileScreen>(
            cubit, listening, std::make_shared<AppLocalizationsEn>(), voice);
    }
    void TearDown() override {
        // The screen goes first because it works with both cubits. They are then closed while the
        // database is still there, before the base class tears it down.
        screen.reset();
        runTask(voice->close());
        runTask(cubit->close());
        ProfileTest::TearDown();
    }
    // Reads the stored settings until they satisfy `condition` (the switch's
    // write runs on its own).
    bool storedUntil(const std::function<bool(const ListeningSettings&)>& condition) {
        // Each round reads the store once and then lets posted events run, so a write in progress
        // can move on. The limit of 100 rounds makes a write that never comes a failed check and
        // not an endless loop.
        for (int round = 0; round < 100; ++round) {
            if (condition(runTask(listening->read()))) {
                return true;
            }
            test::processPostedEvents();
        }
        return false;
    }
    void load() {
        screen->load();
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after a load that never settles still run.
        ASSERT_TRUE(waitUntil([&] { return screen->status() == qml::ProfileScreen::Idle; }));
    }

    std::shared_ptr<ListeningSettingsStore> listening;
    std::shared_ptr<ProfileCubit> cubit;
    // The voice card's holder, which these tests never load.
    std::shared_ptr<VoiceProfileCubit> voice = VoiceProfileCubit::create({});
    std::unique_ptr<qml::ProfileScreen> screen;
};

// The voice card's view model is the visit's: it goes with the screen, and
// closing the visit closes its holder (which ends a running recording).
TEST_F(ProfileScreenTest, ClosingTheVisitClosesTheVoiceCardsHolder) {
    ASSERT_NE(screen->voice(), nullptr);
    // Being a child of the screen in Qt's object tree, the voice view model is deleted along with
    // it.
    EXPECT_EQ(screen->voice()->parent(), screen.get());
    EXPECT_FALSE(voice->isClosed());
    runTask(screen->closeVisit());
    EXPECT_TRUE(voice->isClosed());
}

TEST_F(ProfileScreenTest, MessagesFollowChangesOfStatusAndNotesArriveOnce) {
    put("notes", QStringLiteral("notes"), QStringLiteral("Stored notes"));
    // Both spies are in place before loading, because the notes are announced during the load and
    // would otherwise be missed.
    QSignalSpy messages(screen.get(), &qml::ProfileScreen::messageShown);
    QSignalSpy notes(screen.get(), &qml::ProfileScreen::notesArrived);
    load();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes.at(0).at(0).toString(), QStringLiteral("Stored notes"));

    screen->saveNotes(QStringLiteral("New notes"));
    ASSERT_TRUE(waitUntil([&] { return messages.size() == 1; }));
    EXPECT_EQ(messages.at(0).at(0).toString(), QStringLiteral("Notes saved"));

    // Two rejected years in a row: the second has no status change, no message.
    screen->submitExperienceYears(QStringLiteral("75"));
    // The rejected 75 moves the status to failure, and that change is what brings the second
    // message.
    ASSERT_TRUE(waitUntil([&] { return messages.size() == 2; }));
    EXPECT_EQ(messages.at(1).at(0).toString(),
              QStringLiteral("Years of experience must be between 0 and 60."));
    screen->submitExperienceYears(QStringLiteral("99"));
    // The screen's own call gives no task to wait for. Running a save of 99 on the cubit to its
    // end, and then the posted events, gives both rejections the chance to arrive before the count
    // is checked; the status was failure already, so it stays at 2.
    runTask(cubit->saveExperienceYears(99));
    test::processPostedEvents();
    EXPECT_EQ(messages.size(), 2);

    // The spaces around the typed number are dropped before it is read.
    screen->submitExperienceYears(QStringLiteral(" 7 "));
    ASSERT_TRUE(waitUntil([&] { return screen->hasExperienceYears(); }));
    EXPECT_EQ(screen->experienceYears(), 7);
    EXPECT_EQ(notes.size(), 1) << "later states never touch the notes field";
}

// A stored document the table layer cannot read (its date-time stored as
// text) fails the whole read: the page says so with the database's text and
// fills no field, rather than showing a profile without the other documents.
TEST_F(ProfileScreenTest, ADocumentThatCannotBeReadShowsTheDatabaseFailure) {
    put("notes", QStringLiteral("notes"), QStringLiteral("Remember Kafka"));
    // This row is intact and would give 12 years by itself. That the page shows no years at the
    // end proves the failure covers the whole read.
    put("experience_years", QStringLiteral("user"), QStringLiteral("12"));
    rawExecute(fileOf(QStringLiteral("velvane")),
               QStringLiteral(
                   "UPDATE context_documents SET updated_at = 'yesterday' WHERE kind = 'notes'"));
    QSignalSpy messages(screen.get(), &qml::ProfileScreen::messageShown);
    QSignalSpy notes(screen.get(), &qml::ProfileScreen::notesArrived);
    screen->load();
    ASSERT_TRUE(waitUntil([&] { return screen->status() == qml::ProfileScreen::Failed; }));
    // The load brings exactly one message, and it is the same text the cubit holds as its error.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.at(0).at(0).toString(),
              QStringLiteral("Database error: Expected an integer, found 'yesterday'"));
    EXPECT_EQ(cubit->state().error,
              QStringLiteral("Database error: Expected an integer, found 'yesterday'"));
    EXPECT_EQ(notes.size(), 0);
    EXPECT_FALSE(screen->hasExperienceYears());
}

TEST_F(ProfileScreenTest, StoredTextsReachThePageCutToWhatTheirFieldsHold) {
    // Rows pulled from elsewhere can be of any length; the notes field holds
    // 4000 characters and each story field 600.
    const QString huge = QStringLiteral("Led the platform team. ").repeated(20000);
    put("notes", QStringLiteral("notes"), huge);
    // The first story is long in all five texts. The second is long only in its action and has no
    // result, so its summary has to come from the action.
    put("stories", QStringLiteral("stories"),
        encodeStories({{"1", huge, huge, huge, huge, huge}, {"2", "Short", "", "", huge, ""}}));
    // The start of the stored text, as much as a field of `limit` holds.
    const auto cutTo = [&](const QString& shown, qsizetype limit) {
        // The length must be exactly the limit, so a text cut too short fails as well as one left
        // whole. The stored text has 460,000 characters, far above both limits.
        return shown.size() == limit && huge.startsWith(shown);
    };
    QSignalSpy notes(screen.get(), &qml::ProfileScreen::notesArrived);
    load();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(cutTo(notes.at(0).at(0).toString(), 4000));
    EXPECT_TRUE(cutTo(screen->filledNotes(), 4000));
    // The summary role is checked with the others because it is derived from another field and
    // needs the same cut.
    for (const int role :
         {StoryListModel::TitleRole, StoryListModel::SituationRole, StoryListModel::TaskRole,
          StoryListModel::ActionRole, StoryListModel::ResultRole, StoryListModel::SummaryRole}) {
        EXPECT_TRUE(cutTo(screen->stories()->index(0).data(role).toString(), 600)) << role;
    }
    EXPECT_TRUE(
        cutTo(screen->stories()->index(1).data(StoryListModel::SummaryRole).toString(), 600));
    EXPECT_EQ(screen->stories()->index(1).data(StoryListModel::TitleRole).toString(), "Short");
}

TEST_F(ProfileScreenTest, RemovingASkillRemovesThatEntryNotAnEqualOne) {
    const Skill first{QStringLiteral("Go"), QStringLiteral("Payments service"),
                      QStringLiteral("technical")};
    const Skill second{QStringLiteral("Go"), QStringLiteral("CLI tools"),
                       QStringLiteral("Technical")};
    // The two Go entries differ in their evidence and in the case of their category, so neither
    // the name nor a category compared without case tells them apart. The position has to.
    put("resume_skills", QStringLiteral("resume_skills"),
        encodeSkills({test::skillOf("Kafka"), first, second}));
    load();
    QSignalSpy removed(screen.get(), &qml::ProfileScreen::skillRemoved);
    // As the chip of the second one asks.
    const QModelIndex chip = screen->skills()->index(2);
    // A chip sends its position together with the name and category it shows, so the screen can
    // check that the position still holds that skill.
    screen->removeSkill(chip.data(SkillList::PositionRole).toInt(),
                        chip.data(SkillList::NameRole).toString(),
                        chip.data(SkillList::CategoryRole).toString());
    ASSERT_TRUE(waitUntil([&] { return removed.size() == 1; }));
    EXPECT_EQ(stored().skills, (std::vector<Skill>{test::skillOf("Kafka"), first}));

    // A chip of a list that has changed since names no entry, whether its
    // position is past the end or now holds another skill: nothing goes.
    for (const int stalePosition : {2, 0}) {
        // The list is now Kafka and Go. Position 2 is past its end and position 0 holds Kafka; Go
        // is still there at position 1, but the screen must not go looking for it.
        screen->removeSkill(stalePosition, QStringLiteral("Go"), QStringLiteral("technical"));
        // The stored list is read after any save the call started.
        EXPECT_EQ(stored().skills.size(), 2u) << stalePosition;
        test::processPostedEvents();
        EXPECT_EQ(removed.size(), 1) << stalePosition;
    }
}

TEST_F(ProfileScreenTest, YearsAreSavedOnlyWhenTheTypedNumberDiffers) {
    put("experience_years", QStringLiteral("resume"), QStringLiteral("8"));
    load();
    screen->submitExperienceYears(QStringLiteral("8"));
    test::processPostedEvents();
    // The number would be 8 with or without a save, so the row's name is checked, which still says
    // where the value came from.
    EXPECT_EQ(row("experience_years")->name, QStringLiteral("resume")) << "nothing saved";
    // An empty field means no years: the value goes from the page and its row is deleted, not
    // stored as an empty text.
    screen->submitExperienceYears(QString());
    ASSERT_TRUE(waitUntil([&] { return !screen->hasExperienceYears(); }));
    EXPECT_FALSE(row("experience_years"));
}

TEST_F(ProfileScreenTest, ListsFollowTheProfileRowByRow) {
    // The testers check the models' signals and indexes on every change and abort the run when a
    // model breaks the rules of QAbstractItemModel.
    QAbstractItemModelTester storiesTester(screen->stories(),
                                           QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester termsTester(screen->listeningTerms(),
                                         QAbstractItemModelTester::FailureReportingMode::Fatal);
    put("resume_skills", QStringLiteral("resume_skills"),
        encodeSkills(
            {test::skillOf("Kafka"), test::skillOf("Terraform", QStringLiteral("tools"))}));
    load();
    EXPECT_EQ(screen->skillCount(), 2);
    EXPECT_EQ(screen->skills()->rowCount(), 2);
    // One skill is technical and the other belongs to tools, which makes two groups.
    EXPECT_EQ(screen->skillGroups()->rowCount(), 2);
    EXPECT_EQ(screen->listeningTerms()->texts(), (QStringList{"Kafka", "Terraform"}));

    // These spies start after the load, so they count only what the story changes below cause.
    QSignalSpy removed(screen->stories(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(screen->stories(), &QAbstractItemModel::modelReset);
    for (const char* id : {"1", "2", "3"}) {
        // Story 2 is saved without a result, which leaves its action to serve as the summary.
        ASSERT_TRUE(runTask(cubit->saveStory(Story{id, QStringLiteral("Story ") + id, "", "",
                                                   "Acted", id == QString("2") ? "" : "Won"})));
    }
    ASSERT_TRUE(waitUntil([&] { return screen->stories()->rowCount() == 3; }));
    const auto summary = [&](int row) {
        return screen->stories()->index(row).data(StoryListModel::SummaryRole).toString();
    };
    EXPECT_EQ(summary(0), QStringLiteral("Won"));
    EXPECT_EQ(summary(1), QStringLiteral("Acted")) << "the action when the result is empty";

    screen->deleteStory(QStringLiteral("2"));
    ASSERT_TRUE(waitUntil([&] { return screen->stories()->rowCount() == 2; }));
    EXPECT_EQ(removed.size(), 1);
    // The arguments of rowsRemoved are the parent, the first row and the last row, so argument 1
    // is the first removed row. Story 2 sat in row 1.
    EXPECT_EQ(removed.at(0).at(1).toInt(), 1) << "the deleted row alone";
    // A reset would also end with the right rows, but it would make a view rebuild every item, so
    // none may occur even while the three stories are added.
    EXPECT_EQ(reset.size(), 0);
}

TEST_F(ProfileScreenTest, SkillsAreAddedAndRemovedWithUndo) {
    put("resume_skills", QStringLiteral("resume_skills"),
        encodeSkills(
            {test::skillOf("Kafka"), test::skillOf("Go"), test::skillOf("Kafka Streams")}));
    load();
    QSignalSpy added(screen.get(), &qml::ProfileScreen::skillAddFinished);
    QSignalSpy removed(screen.get(), &qml::ProfileScreen::skillRemoved);

    // One character over the limit of 60. The refusal still comes back as a signal with false, so
    // whoever asked gets an answer in both cases.
    screen->addSkill(QString(61, u'x'), QStringLiteral("technical"));
    ASSERT_TRUE(waitUntil([&] { return added.size() == 1; }));
    EXPECT_FALSE(added.at(0).at(0).toBool());
    screen->addSkill(QStringLiteral(" Rust "), QStringLiteral("soft"));
    ASSERT_TRUE(waitUntil([&] { return added.size() == 2; }));
    EXPECT_TRUE(added.at(1).at(0).toBool());

    // The list is Kafka, Go, Kafka Streams and Rust at this point. Removing position 1 leaves
    // three, and the undo brings back four.
    screen->removeSkill(1, QStringLiteral("Go"), QStringLiteral("technical"));
    ASSERT_TRUE(waitUntil([&] { return removed.size() == 1; }));
    EXPECT_EQ(removed.at(0).at(0).toString(), QStringLiteral("Go"));
    // The count is waited for separately, so the undo starts from a page that already shows the
    // removal.
    ASSERT_TRUE(waitUntil([&] { return screen->skillCount() == 3; }));
    screen->undoSkillRemoval();
    ASSERT_TRUE(waitUntil([&] { return screen->skillCount() == 4; }));
    EXPECT_EQ(stored().skills[1].name, QStringLiteral("Go")) << "back at its old place";

    // A removal whose save fails announces its failure, not the removal.
    QSignalSpy messages(screen.get(), &qml::ProfileScreen::messageShown);
    rawExecute(fileOf(QStringLiteral("velvane")), QStringLiteral("drop table context_documents"));
    // The position and the name are right, so the dropped table is the only reason for this
    // removal to fail.
    screen->removeSkill(0, QStringLiteral("Kafka"), QStringLiteral("technical"));
    ASSERT_TRUE(waitUntil([&] { return messages.size() == 1; }));
    EXPECT_TRUE(messages.at(0).at(0).toString().startsWith(QStringLiteral("Database error: ")));
    // Runs what is still queued, so a removal announced late would be counted too. The page keeps
    // all four skills.
    test::processPostedEvents();
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(screen->skillCount(), 4);
}

TEST_F(ProfileScreenTest, SkillMatchesFollowTheQuery) {
    put("resume_skills", QStringLiteral("resume_skills"),
        encodeSkills(
            {test::skillOf("Kafka"), test::skillOf("Kafka Streams"), test::skillOf("Go")}));
    load();
    SkillMatches matches;
    QAbstractItemModelTester tester(&matches,
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The matches read from the screen's own skill list, so later changes to the profile reach
    // them without another call.
    matches.setSourceModel(screen->skills());
    const struct {
        const char* text;
        int count;
        bool exact;
    } cases[] = {{"", 0, false},     {"   ", 0, false},  {" KAF", 2, false},
                 {"kafka", 2, true}, {"rust", 0, false}, {"go", 1, true}};
    for (const auto& c : cases) {
        // The text is trimmed and compared without case: " KAF" finds Kafka and Kafka Streams but
        // equals neither, while "kafka" finds the same two and equals one. Blank text finds
        // nothing, not everything.
        matches.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(matches.count(), c.count) << c.text;
        EXPECT_EQ(matches.exactMatch(), c.exact) << c.text;
    }
    QSignalSpy changed(&matches, &SkillMatches::matchesChanged);
    screen->removeSkill(2, QStringLiteral("Go"), QStringLiteral("technical"));
    // The last case left the text at "go", which had one match. Removing that skill takes the
    // count to 0 and ends the exact match, though the text has not changed.
    ASSERT_TRUE(waitUntil([&] { return matches.count() == 0; }));
    EXPECT_FALSE(matches.exactMatch());
    // At least one signal is needed; how many the removal takes is left open.
    EXPECT_GE(changed.size(), 1);
}

TEST_F(ProfileScreenTest, ASwitchKeepsTheOtherSettingsAsStored) {
    load();
    screen->loadListening();
    ASSERT_TRUE(waitUntil([&] { return screen->listeningLoaded(); }));
    // With nothing stored yet, the page shows the defaults: noise reduction on and cloud off.
    EXPECT_TRUE(screen->denoise());
    EXPECT_FALSE(screen->cloud());

    // The sensitivity chosen elsewhere meanwhile survives a switch here.
    runTask(listening->write(
        kDefaultListeningSettings.copyWith(std::nullopt, std::nullopt, MatchSensitivity::high)));
    // The screen loaded its settings before the write above, so what it holds lacks the high
    // sensitivity. Saving that copy whole would undo the change; the switch has to alter its own
    // setting over what is stored now.
    screen->setCloud(true);
    EXPECT_TRUE(screen->cloud()) << "shown at once";
    // The page shows the switch before the write is done, so the stored value has to be waited
    // for.
    ASSERT_TRUE(storedUntil([](const ListeningSettings& stored) { return stored.cloud; }));
    const ListeningSettings stored = runTask(listening->read());
    EXPECT_EQ(stored.sensitivity, MatchSensitivity::high);
    EXPECT_TRUE(stored.denoise);

    screen->setDenoise(false);
    ASSERT_TRUE(storedUntil([](const ListeningSettings& stored) { return !stored.denoise; }));
    // The second switch must likewise keep what the first one stored.
    EXPECT_TRUE(runTask(listening->read()).cloud);
}

}  // namespace
}  // namespace tandiq
