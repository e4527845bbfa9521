/*
 * Exercises switching one open database between the signed-out file and files for single accounts,
 * on real files in the fixture's folder. The fixture's hooks append a step name and the executor's
 * current name to one shared list, which thus shows both the order of the steps and the database
 * open at each. Tests run a switch to its end and compare that list, the executor's name and a
 * single note row that tells the files apart. Later tests cover refused ids, the copy of
 * signed-out data for a configured owner, unreadable files and writes that outlast their account.
 */
#include <gmock/gmock.h>
#include <QDir>
#include <QFileInfo>
#include <stdexcept>

#include "core/async/shared_completion.h"
#include "core/database/scope/database_names.h"
#include "core/database/scope/user_scope.h"
#include "database_fixture.h"
#include "support/damaged_database_files.h"
#include "support/event_loop_helpers.h"
#include "support/reported_exceptions.h"
#include "support/run_task.h"

namespace tandiq::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The default email matches none of the owners configured in these tests, so a user made from an
// id alone does not set off the copy of signed-out data.
ScopeUser user(const char* id, const char* email = "someone@example.com") {
    return ScopeUser{QString::fromLatin1(id), QString::fromLatin1(email),
                     QStringLiteral("Someone")};
}

class UserScopeTest : public DatabaseTest {
protected:
    // The base set-up comes first because makeScope hands executor and db on to the scope. The
    // null owner stands for no configured owner.
    void SetUp() override {
        DatabaseTest::SetUp();
        makeScope(QString());
    }

    // Replaces the scope together with its hooks, so a test that needs an owner calls this again
    // before its first switch. Tests that insert hooks of their own count positions in this list,
    // and the expected events follow its order.
    void makeScope(QString sharedDataOwner) {
        scope = std::make_shared<UserScope>(executor, db, std::move(sharedDataOwner));
        scope->leaveHooks().push_back(record("leave coaching"));
        scope->leaveHooks().push_back(record("leave live assist"));
        scope->leaveHooks().push_back(record("leave sync"));
        scope->enterHooks().push_back(record("enter"));
    }

    // The executor's name is read when the hook runs, not when it is made. The same hook therefore
    // writes "leave sync @velvane" on the first switch and "leave sync @velvane_abc" when that
    // account is left.
    UserScope::Hook record(QString step) {
        return [this, step]() -> QCoro::Task<> {
            events.push_back(step + QStringLiteral(" @") + executor->name());
            co_return;
        };
    }

    // Writes to whichever file is open when it runs. The key is fixed, so a second call replaces
    // the content and the file keeps one note.
    QCoro::Task<> writeNote(QString content) {
        co_await db->upsert(db->contextDocuments(),
                            ContextDocumentsCompanion::insert("notes", "notes", content, kNoon));
    }

    // Reads from the file open now. A nullopt means that it has no note, which is how a fresh
    // account file is told from one that got a copy.
    std::optional<QString> note() {
        const auto row =
            runTask(db->selectSingleOrNull(db->contextDocuments(), where("kind = ?", {"notes"})));
        return row ? std::optional<QString>(row->content) : std::nullopt;
    }

    std::shared_ptr<UserScope> scope;
    // Grows over the whole test, so tests with several switches clear it to look at one switch
    // alone.
    std::vector<QString> events;
};

// The scope starts on "velvane", the name that stands for nobody, so this is a switch to the name
// already open.
TEST_F(UserScopeTest, NobodySignedInAtStartRunsNoHook) {
    runTask(scope->switchTo(std::nullopt));
    EXPECT_EQ(executor->name(), QStringLiteral("velvane"));
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(UserScopeTest, SignInRunsLeaveHooksThenSwitchesThenRefreshesThenEnters) {
    runTask(writeNote("signed-out note"));
    // One entry for each result the watcher gets: the first row's content, or nullopt when the
    // table is empty.
    std::vector<std::optional<QString>> watched;
    Subscription watching =
        db->watch(db->contextDocuments()).listen([&](const std::vector<ContextDocument>& rows) {
            watched.push_back(rows.empty() ? std::nullopt : std::optional(rows.front().content));
            events.push_back(QStringLiteral("watch @") + executor->name());
        });
    // The first result has to arrive before the switch starts; otherwise watched[0] might not come
    // from the signed-out file.
    ASSERT_TRUE(waitUntil([&] { return watched.size() == 1; }));

    runTask(scope->switchTo(user("abc")));

    EXPECT_EQ(executor->name(), QStringLiteral("velvane_abc"));
    // The watcher's new result comes through the event loop and may still be on its way when the
    // switch has ended, hence the wait.
    ASSERT_TRUE(waitUntil([&] { return watched.size() == 2; }));
    EXPECT_EQ(watched[0], QStringLiteral("signed-out note"));
    EXPECT_EQ(watched[1], std::nullopt);  // the new account's file, not the old one
    EXPECT_TRUE(QFileInfo::exists(fileOf(QStringLiteral("velvane_abc"))));
    // The watcher re-ran against the new file; the hooks ran around the switch.
    EXPECT_THAT(events, ::testing::Contains(QStringLiteral("watch @velvane_abc")));
    // Where the watcher's entries fall among the hooks is left open, so they are taken out before
    // the exact order is compared.
    std::erase_if(events, [](const QString& event) { return event.startsWith("watch"); });
    EXPECT_THAT(events, ElementsAre("leave coaching @velvane", "leave live assist @velvane",
                                    "leave sync @velvane", "enter @velvane_abc"));

    // Signing out opens the first file again with its note intact. After the clear, an "enter
    // @velvane" entry can only come from this switch; Contains is used because the watcher is
    // still adding entries.
    events.clear();
    runTask(scope->switchTo(std::nullopt));
    EXPECT_EQ(executor->name(), QStringLiteral("velvane"));
    EXPECT_EQ(note(), QStringLiteral("signed-out note"));
    EXPECT_THAT(events, ::testing::Contains(QStringLiteral("enter @velvane")));
    // The callback holds a reference to the local vector, so the subscription ends before the
    // vector does.
    runTask(watching.cancel());
}

TEST_F(UserScopeTest, HookErrorsAreDroppedAndTheSwitchGoesOn) {
    // Placed first, so a switch that stopped at the error would lack all the recorded steps. The
    // co_return after the throw is never reached, but it makes the lambda a coroutine, whose
    // exception is kept in the task and surfaces when that is awaited.
    scope->leaveHooks().insert(scope->leaveHooks().begin(), []() -> QCoro::Task<> {
        throw std::runtime_error("coaching could not stop");
        co_return;
    });
    // Without co_return this is a plain function, so it throws from the call itself, before there
    // is a task to await. After the insert above, position 2 lies between "leave coaching" and
    // "leave live assist".
    scope->leaveHooks().insert(scope->leaveHooks().begin() + 2, []() -> QCoro::Task<> {
        throw std::runtime_error("thrown at once");
    });
    // The query comes first so that the error is raised after a co_await, not at the start of the
    // hook.
    scope->enterHooks().insert(scope->enterHooks().begin(), [this]() -> QCoro::Task<> {
        co_await db->customSelect(QStringLiteral("SELECT 1"));
        throw std::runtime_error("enter failed");
    });

    ReportedExceptions reported;
    EXPECT_NO_THROW(runTask(scope->switchTo(user("abc"))));
    EXPECT_EQ(executor->name(), QStringLiteral("velvane_abc"));
    EXPECT_THAT(events, ElementsAre("leave coaching @velvane", "leave live assist @velvane",
                                    "leave sync @velvane", "enter @velvane_abc"));
    // Errors of the std::runtime_error kind are expected to end in silence; the next test has the
    // kind that is reported.
    EXPECT_THAT(reported.messages, IsEmpty());
}

// std::logic_error and std::out_of_range, which derives from it, mark mistakes in the hook's code.
// They are passed on for reporting, in the order of the hooks, yet the remaining hooks still run.
TEST_F(UserScopeTest, HookProgrammingErrorsAreReportedAndTheSwitchGoesOn) {
    scope->leaveHooks().insert(scope->leaveHooks().begin(), []() -> QCoro::Task<> {
        throw std::logic_error("a bug in a hook");
        co_return;
    });
    scope->enterHooks().insert(scope->enterHooks().begin(), []() -> QCoro::Task<> {
        throw std::out_of_range("another bug");
        co_return;
    });
    ReportedExceptions reported;
    EXPECT_NO_THROW(runTask(scope->switchTo(user("abc"))));
    EXPECT_EQ(executor->name(), QStringLiteral("velvane_abc"));
    EXPECT_THAT(events, ElementsAre("leave coaching @velvane", "leave live assist @velvane",
                                    "leave sync @velvane", "enter @velvane_abc"));
    EXPECT_THAT(reported.messages, ElementsAre("a bug in a hook", "another bug"));
}

TEST_F(UserScopeTest, SwitchingToTheCurrentNameDoesNothingEvenTwice) {
    runTask(scope->switchTo(user("abc")));
    // Drops the entries of the real switch, so anything left at the end comes from the two
    // repeats.
    events.clear();
    runTask(scope->switchTo(user("abc")));
    runTask(scope->switchTo(user("abc")));
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(UserScopeTest, OverlappingSwitchesWaitTheirTurnAndRunTheHooksOnce) {
    // The first leave hook waits until released, as coaching may while it stops.
    SharedCompletion release;
    // The captured copy shares its state with the local object, so completing that one lets this
    // hook go on.
    scope->leaveHooks().insert(scope->leaveHooks().begin(),
                               [release]() -> QCoro::Task<> { co_await release.wait(); });
    // All three are started before one is awaited. QCoro tasks run at once up to their first
    // suspension, so the first is held in its leave hook while the other two are requested.
    auto first = scope->switchTo(user("abc"));
    auto second = scope->switchTo(user("abc"));  // start-up and sign-in state holder at once
    auto third = scope->switchTo(user("def"));
    processPostedEvents();
    EXPECT_EQ(executor->name(), QStringLiteral("velvane"));
    // The waiting hook runs again when velvane_abc is left, but the completion stays done and does
    // not hold up that switch.
    release.complete();
    runTask(std::move(first));
    runTask(std::move(second));
    runTask(std::move(third));
    // Eight entries and not twelve: when the second request gets its turn, velvane_abc is already
    // open, so it runs no hooks. The third then leaves velvane_abc, not velvane.
    EXPECT_THAT(events, ElementsAre("leave coaching @velvane", "leave live assist @velvane",
                                    "leave sync @velvane", "enter @velvane_abc",
                                    "leave coaching @velvane_abc", "leave live assist @velvane_abc",
                                    "leave sync @velvane_abc", "enter @velvane_def"));
    EXPECT_EQ(executor->name(), QStringLiteral("velvane_def"));
}

TEST_F(UserScopeTest, UserIdThatCannotNameAFileIsRefusedBeforeAnythingRuns) {
    // Covers path steps, both separators, the empty id, a dot, a colon, a space and a letter
    // outside ASCII.
    for (const char* id : {"../evil", "a/b", "a\\b", "", "abc.sqlite", "C:", "abc def", "ü"}) {
        SCOPED_TRACE(id);
        EXPECT_THROW(runTask(scope->switchTo(user(id))), InvalidUserIdException);
    }
    // Not even a leave hook has run, so the id is checked before the switch begins.
    EXPECT_THAT(events, IsEmpty());
    EXPECT_EQ(executor->name(), QStringLiteral("velvane"));
    // No query has run in this test either, so the folder is expected to be empty altogether.
    EXPECT_THAT(QDir(folder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                IsEmpty());
    EXPECT_NO_THROW(runTask(scope->switchTo(user("0f8fad5b-d9cb-469f-a165-70867728950e"))));
}

TEST_F(UserScopeTest, ConfiguredAccountAdoptsTheSignedOutDataOnce) {
    // Differs in letter case from the email of the account that signs in below, and the two must
    // still match.
    makeScope(QStringLiteral("Owner@Example.com"));
    runTask(writeNote("made before signing in"));

    runTask(scope->switchTo(user("owner", "owner@example.COM")));
    EXPECT_EQ(note(), QStringLiteral("made before signing in"));
    // Makes the owner's note differ from the signed-out one, so that a second copy would show.
    runTask(writeNote("the owner's own"));
    // The copy is staged under this name beside the account's file, and nothing may remain there
    // once it is finished.
    EXPECT_FALSE(QFileInfo::exists(fileOf(QStringLiteral("velvane_owner")) + ".adopting"));

    // Back to nobody, a change there, then the owner again: nothing is copied twice.
    runTask(scope->switchTo(std::nullopt));
    runTask(writeNote("changed while signed out"));
    runTask(scope->switchTo(user("owner", "owner@example.com")));
    EXPECT_EQ(note(), QStringLiteral("the owner's own"));

    // Another account never gets the copy, also when it signs in from another account.
    runTask(scope->switchTo(user("other", "other@example.com")));
    EXPECT_EQ(note(), std::nullopt);
    // Without its file the owner counts as signing in for the first time. SQLite's -wal and -shm
    // files go too, since they belong to the removed database and must not meet a new one of the
    // same name. The other account is open here, so this file is not in use.
    QFile::remove(fileOf(QStringLiteral("velvane_owner")));
    QFile::remove(fileOf(QStringLiteral("velvane_owner")) + "-wal");
    QFile::remove(fileOf(QStringLiteral("velvane_owner")) + "-shm");
    // The owner signing in while another account is open: the copy comes through
    // a connection of its own to the signed-out file.
    runTask(scope->switchTo(user("owner", "owner@example.com")));
    // The copy shows the signed-out file as it is now, not as it was at the first adoption.
    EXPECT_EQ(note(), QStringLiteral("changed while signed out"));
}

// Here the scope has no owner and the user no email. Two missing values must not count as a match,
// or this account would receive the signed-out note.
TEST_F(UserScopeTest, NoAccountAdoptsWhenNoOwnerIsConfigured) {
    runTask(writeNote("signed-out note"));
    runTask(scope->switchTo(user("noemail", "")));
    EXPECT_EQ(note(), std::nullopt);
}

TEST_F(UserScopeTest, FailedAdoptionEndsTheSwitchOnThePreviousFile) {
    makeScope(QStringLiteral("owner@example.com"));
    runTask(writeNote("made before signing in"));
    // A folder where the copy has to go makes VACUUM INTO fail.
    const QString staging = fileOf(QStringLiteral("velvane_owner")) + ".adopting";
    // The inner folder keeps the staging path from being cleared by removing a file or an empty
    // folder.
    ASSERT_TRUE(QDir().mkpath(staging + "/blocker"));

    EXPECT_THROW(runTask(scope->switchTo(user("owner", "owner@example.com"))), DatabaseException);
    EXPECT_EQ(executor->name(), QStringLiteral("velvane"));
    // An account file left behind would make the next sign-in look like a later one, and the copy
    // would then be skipped.
    EXPECT_FALSE(QFileInfo::exists(fileOf(QStringLiteral("velvane_owner"))));
    // The failure comes after the leave hooks, and no enter hook follows it.
    EXPECT_THAT(events, ElementsAre("leave coaching @velvane", "leave live assist @velvane",
                                    "leave sync @velvane"));
    EXPECT_EQ(note(), QStringLiteral("made before signing in"));
}

TEST_F(UserScopeTest, AnAccountFileThatCannotBeReadEndsTheSwitchAndStaysUntouched) {
    int account = 0;
    for (const DamagedDatabaseFile& damaged : damagedDatabaseFiles()) {
        SCOPED_TRACE(damaged.kind);
        // Each kind of damage gets an account of its own, damaged1, damaged2 and so on, so no
        // round meets the file of another.
        const QString id = QStringLiteral("damaged%1").arg(++account);
        const QString file = fileOf("velvane_" + id);
        ASSERT_TRUE(writeFileBytes(file, damaged.bytes));
        events.clear();

        // Caught by hand, as the path and the reason in the error are checked as well as its type.
        try {
            runTask(scope->switchTo(user(id.toLatin1().constData())));
            FAIL() << "an unreadable file was taken as the account's database";
        } catch (const UnreadableDatabaseException& error) {
            EXPECT_EQ(error.path(), file);
            EXPECT_THAT(error.what(), ::testing::HasSubstr(file.toStdString()));
            EXPECT_FALSE(error.reason().isEmpty());
        }
        // Nothing ran on the file and nothing was written to it or beside it.
        EXPECT_THAT(events, ElementsAre("leave coaching @velvane", "leave live assist @velvane",
                                        "leave sync @velvane"));
        EXPECT_EQ(fileBytes(file), damaged.bytes);
        // The trailing * would also match -wal, -shm or staging files, so a single entry shows
        // that none were made.
        EXPECT_EQ(QDir(folder()).entryList({"velvane_" + id + "*"}, QDir::Files),
                  QStringList{"velvane_" + id + ".sqlite"});

        // The switch back to nobody still works.
        runTask(scope->switchTo(std::nullopt));
        EXPECT_EQ(executor->name(), QStringLiteral("velvane"));
        // A switch to the name already open runs no hooks, so this entry shows that the way back
        // was a full switch.
        EXPECT_EQ(events.back(), QStringLiteral("enter @velvane"));
        EXPECT_EQ(fileBytes(file), damaged.bytes);
    }
}

TEST_F(UserScopeTest, WriteOfALeftAccountIsDroppedByItsGeneration) {
    // Taken while nobody is signed in, as by work that begins before a switch and wants to write
    // after it.
    const DatabaseGeneration started = db->generation();
    EXPECT_TRUE(db->isCurrent(started));
    runTask(scope->switchTo(user("abc")));
    EXPECT_FALSE(db->isCurrent(started));

    const bool written = runTask(db->transactionIfCurrent(started, [this](DatabaseSession& tx) {
        tx.upsert(db->contextDocuments(),
                  ContextDocumentsCompanion::insert("notes", "notes", "late", kNoon));
    }));
    // The outdated generation is reported by the return value, not by an exception, and the new
    // account's file stays without a note.
    EXPECT_FALSE(written);
    EXPECT_EQ(note(), std::nullopt);

    // The same write with a generation read just now goes through, so it was the old generation
    // alone that stopped the first.
    EXPECT_TRUE(runTask(db->transactionIfCurrent(db->generation(), [this](DatabaseSession& tx) {
        tx.upsert(db->contextDocuments(),
                  ContextDocumentsCompanion::insert("notes", "notes", "on time", kNoon));
    })));
    EXPECT_EQ(note(), QStringLiteral("on time"));
}

// A valid name is "velvane" plus an underscore and an id that is not empty; capitals, digits and
// hyphens may occur in the id. The file name adds ".sqlite".
TEST(DatabaseNamesTest, NamesAndFilesOfAccounts) {
    EXPECT_EQ(databaseNameForUserId(std::nullopt), QStringLiteral("velvane"));
    EXPECT_EQ(databaseNameForUserId(QStringLiteral("abc")), QStringLiteral("velvane_abc"));
    EXPECT_EQ(databaseFileName(QStringLiteral("velvane_abc")),
              QStringLiteral("velvane_abc.sqlite"));
    EXPECT_THROW(databaseNameForUserId(QStringLiteral("..")), InvalidUserIdException);
    EXPECT_TRUE(isValidDatabaseName(QStringLiteral("velvane_A-1")));
    EXPECT_FALSE(isValidDatabaseName(QStringLiteral("velvane_")));
    EXPECT_FALSE(isValidDatabaseName(QStringLiteral("other")));
}

}  // namespace
}  // namespace tandiq::test
