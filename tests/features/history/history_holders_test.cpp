/*
 * Runs the history list and session detail cubits over the fixture's repository, database and
 * scripted LLM, and checks the states they go through. A test seeds rows, runs a cubit call to its
 * end with runTask and reads the state that is left. Where the sequence matters, a recorder is
 * attached first and posted events are processed before its states are counted. Loading a detail
 * can itself start a summary, so the LLM's behaviour is set before such a load.
 */
#include "features/history/presentation/history_cubit.h"

#include <gmock/gmock.h>

#include "core/error/exceptions.h"
#include "features/history/presentation/session_detail_cubit.h"
#include "history_world.h"
#include "support/event_loop_helpers.h"

namespace tandiq::test {
namespace {

class HistoryHolders : public HistoryWorld {
protected:
    // Each call builds a new cubit over the shared repository, so a second holder sees what an
    // earlier one stored but none of its state.
    std::shared_ptr<HistoryCubit> listHolder() {
        return HistoryCubit::create(std::make_shared<GetSessions>(repository),
                                    std::make_shared<DeleteSession>(repository));
    }
    std::shared_ptr<SessionDetailCubit> detailHolder() {
        return SessionDetailCubit::create(std::make_shared<GetSessionDetail>(repository),
                                          std::make_shared<SummarizeSession>(repository));
    }
    // Every state the holder emits, in order.
    template <class C>
    std::shared_ptr<std::vector<typename C::StateType>> record(C& cubit) {
        // The vector is shared with the listener, so it stays valid for both the test and late
        // events.
        auto states = std::make_shared<std::vector<typename C::StateType>>();
        // Keeping the subscription in the fixture holds it until the test ends, not just until
        // this call returns.
        subscriptions.push_back(
            cubit.stream().listen([states](const auto& state) { states->push_back(state); }));
        return states;
    }

    std::vector<Subscription> subscriptions;
};

TEST_F(HistoryHolders, TheListLoadsAndADeleteReloadsItWithoutTheSession) {
    const qint64 first = addSession(at(3, 9, 0), at(3, 9, 30));
    const qint64 second = addSession(at(7, 14, 5), at(7, 14, 40));
    auto holder = listHolder();
    // A new list holder reports loading before load() is even called.
    EXPECT_TRUE(holder->state().loading);

    runTask(holder->load());
    EXPECT_FALSE(holder->state().loading);
    ASSERT_EQ(holder->state().sessions.size(), 2u);
    // The session of the 7th comes before that of the 3rd, so index 0 is the newest.
    EXPECT_EQ(holder->state().sessions[0].id, second);

    // Recording starts after the first load, so the count below covers just the delete and its
    // reload.
    auto states = record(*holder);
    runTask(holder->deleteSession(second));
    processPostedEvents();
    ASSERT_EQ(states->size(), 1u) << "no loading state before the reload";
    ASSERT_EQ(holder->state().sessions.size(), 1u);
    EXPECT_EQ(holder->state().sessions[0].id, first);

    // Removing the last session gives an empty list without an error, which is how emptiness
    // differs from a failed load.
    runTask(holder->deleteSession(first));
    EXPECT_TRUE(holder->state().sessions.empty());
    EXPECT_EQ(holder->state().error, std::nullopt);
}

TEST_F(HistoryHolders, AFailedLoadShowsItsMessageAndAFailedDeleteKeepsTheList) {
    addSession(at(3, 9, 0), at(3, 9, 30));
    auto holder = listHolder();
    runTask(holder->load());
    // The list counts questions, so without this table the next load fails and the error text
    // names it.
    runTask(db->customStatement(QStringLiteral("DROP TABLE qa_pairs")));

    runTask(holder->load());
    // The session shown by the earlier load is gone: a failed load replaces the list instead of
    // keeping it.
    EXPECT_TRUE(holder->state().sessions.empty());
    ASSERT_TRUE(holder->state().error.has_value());
    EXPECT_THAT(holder->state().error->toStdString(), ::testing::HasSubstr("qa_pairs"));

    // Now the delete itself has no table to work on.
    runTask(db->customStatement(QStringLiteral("DROP TABLE interview_sessions")));
    auto fresh = listHolder();
    runTask(fresh->deleteSession(1));
    // This holder never loaded, so it began with loading true; a failed delete has to end that as
    // well.
    EXPECT_FALSE(fresh->state().loading);
    EXPECT_TRUE(fresh->state().error.has_value());
}

TEST_F(HistoryHolders, ADetailWithTranscriptAndNoNotesWritesThemOnce) {
    const qint64 session = addSession(at(7, 14, 5), at(7, 14, 40));
    addLine(session, "Hello", at(7, 14, 6), "interviewer");
    // The reply is queued before load(), because load() goes on to write the notes when they are
    // null and there is a transcript.
    llm->reply({"Call notes."});
    auto holder = detailHolder();
    auto states = record(*holder);

    runTask(holder->load(session));
    processPostedEvents();
    ASSERT_EQ(states->size(), 3u) << "loaded, writing, written";
    EXPECT_FALSE((*states)[0].summarizing);
    // The detail is emitted with its notes still null, so the page can show the session while the
    // notes are being written.
    EXPECT_EQ((*states)[0].detail->notes, std::nullopt);
    EXPECT_TRUE((*states)[1].summarizing);
    EXPECT_FALSE((*states)[2].summarizing);
    EXPECT_EQ((*states)[2].detail->notes, QString("Call notes."));
    EXPECT_EQ(llm->contexts.size(), 1u);

    auto again = detailHolder();
    runTask(again->load(session));
    EXPECT_EQ(again->state().detail->notes, QString("Call notes."));
    EXPECT_EQ(llm->contexts.size(), 1u) << "stored notes are shown without a new request";
}

TEST_F(HistoryHolders, StoredEmptyNotesOrNoTranscriptWriteNothing) {
    // Two conditions must hold before notes are written on load, and each session breaks one: the
    // first has notes that are empty but not null, the second has null notes but no transcript
    // lines.
    const qint64 emptyNotes = addSession(at(7, 14, 5), at(7, 14, 40));
    addLine(emptyNotes, "Hello", at(7, 14, 6), "interviewer");
    setNotes(emptyNotes, QString(""));
    const qint64 silent = addSession(at(8, 14, 5), at(8, 14, 40));

    for (const qint64 id : {emptyNotes, silent}) {
        auto holder = detailHolder();
        runTask(holder->load(id));
        EXPECT_FALSE(holder->state().summarizing);
        EXPECT_TRUE(holder->state().detail.has_value());
    }
    EXPECT_TRUE(llm->contexts.empty());
}

TEST_F(HistoryHolders, AFailedSummaryKeepsTheDetailAndTheOldNotes) {
    const qint64 session = addSession(at(7, 14, 5), at(7, 14, 40));
    addLine(session, "Hello", at(7, 14, 6), "interviewer");
    setNotes(session, QString("Old"));
    auto holder = detailHolder();
    runTask(holder->load(session));
    // The stored notes keep load() from asking the LLM, so this failure is left for the explicit
    // summarize() below.
    llm->fail(LlmException(429, "busy"));

    runTask(holder->summarize());
    EXPECT_FALSE(holder->state().summarizing);
    EXPECT_EQ(holder->state().detail->notes, QString("Old"));
    EXPECT_EQ(holder->state().error, QString("AI rate limit reached. Try again in a minute."));

    auto missing = detailHolder();
    runTask(missing->load(-1));
    EXPECT_FALSE(missing->state().detail.has_value());
    EXPECT_EQ(missing->state().error, QString("That session no longer exists."));
    runTask(missing->summarize());
    // The one context is the failed request above; the count would be 2 if a holder without a
    // detail had asked.
    EXPECT_TRUE(llm->contexts.size() == 1u) << "no detail, no request";
}

TEST_F(HistoryHolders, NotesOfAPageLeftMeanwhileAreStoredButNotShown) {
    const qint64 session = addSession(at(7, 14, 5), at(7, 14, 40));
    addLine(session, "Hello", at(7, 14, 6), "interviewer");
    // A held reply keeps load() from finishing, so it is detached; runTask would wait for a reply
    // that is added only later.
    llm->hold();
    auto holder = detailHolder();
    detach(holder->load(session));
    // The listener must be attached as well, or the late notes could be added before anything
    // reads them.
    ASSERT_TRUE(waitUntil([&] { return holder->state().summarizing && llm->held.hasListener(); }));

    runTask(holder->close());
    llm->held.add(QStringLiteral("Late notes."));
    llm->held.close();
    // The closed holder can't tell when the notes arrive, so the stored session is polled instead.
    ASSERT_TRUE(waitUntil([&] {
        return runTask(repository->getSession(session)).value().notes == QString("Late notes.");
    }));
    EXPECT_TRUE(holder->state().summarizing) << "a closed holder emits nothing more";
}

}  // namespace
}  // namespace tandiq::test
