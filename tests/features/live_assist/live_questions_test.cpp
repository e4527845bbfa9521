/*
 * Feeds recognised lines, hotkeys and clicks to the live cubit and checks which transcript lines,
 * question cards and answer requests come out. A heard line may be merged into the one before it.
 * The resulting text is tested as a question, and a hit opens a card or re-asks the card that line
 * already has. Requests are numbered in the order they were made, and a test replies to them by
 * that index, which differs from the card id once a card has been re-asked. Cards are listed
 * newest first.
 */
#include "features/practice/qstring_printer.h"

#include "live_world.h"

namespace tandiq::test {
namespace {

// One recognised line with its start and end in seconds. The speaker defaults to the interviewer,
// so rows name one just where it matters; std::nullopt means the line came without a label.
struct Line {
    const char* text;
    double start;
    double end;
    std::optional<SpeakerLabel> speaker = SpeakerLabel::interviewer;
};

// One table row: the lines to hear, then the transcript and the cards expected after the last of
// them.
struct BuildCase {
    const char* name;
    std::vector<Line> lines;
    QStringList transcript;
    QStringList cards;  // newest first
};

constexpr auto you = SpeakerLabel::you;
constexpr auto unknown = SpeakerLabel::unknown;
// The lead-in alone is no question, while the second text is one both alone and when joined to the
// lead-in. The card's text therefore shows whether the two were merged before the test for a
// question.
const char* const kLead = "I was reading your resume";
const char* const kAsk = "what did you build at Acme?";

TEST(LiveQuestions, LinesAreMergedAndTestedAsTheTableSays) {
    // The gap is the next start minus the previous end. With the lead-in ending at 2, starts of
    // 3.5 and 5 give gaps of 1.5 and 3 and merge, while 5.5 gives 3.5 and 1.5 gives -0.5, and both
    // stay apart. An overlap is thus not a continuation. In the row with "Sure" the gap between
    // the interviewer's lines is just 1 second, yet the candidate's line between them prevents the
    // merge.
    const std::vector<BuildCase> table{
        {"a gap of 1.5 s merges",
         {{kLead, 0, 2}, {kAsk, 3.5, 5}},
         {"interviewer: I was reading your resume what did you build at Acme?"},
         {"I was reading your resume what did you build at Acme?"}},
        {"a gap of exactly 3 s merges",
         {{kLead, 0, 2}, {kAsk, 5, 6}},
         {"interviewer: I was reading your resume what did you build at Acme?"},
         {"I was reading your resume what did you build at Acme?"}},
        {"a gap of 3.5 s keeps two lines",
         {{kLead, 0, 2}, {kAsk, 5.5, 7}},
         {"interviewer: I was reading your resume", "interviewer: what did you build at Acme?"},
         {kAsk}},
        {"a negative gap keeps two lines",
         {{kLead, 0, 2}, {kAsk, 1.5, 3}},
         {"interviewer: I was reading your resume", "interviewer: what did you build at Acme?"},
         {kAsk}},
        {"the candidate's line ends the continuation",
         {{kLead, 0, 2}, {"Sure", 2.2, 2.5, you}, {kAsk, 3, 4}},
         {"interviewer: I was reading your resume", "you: Sure",
          "interviewer: what did you build at Acme?"},
         {kAsk}},
        {"the candidate's own question is never answered",
         {{"What is your biggest weakness?", 0, 2, you}},
         {"you: What is your biggest weakness?"},
         {}},
        {"an unknown line merges with the interviewer's and takes its label",
         {{kLead, 0, 2, unknown}, {kAsk, 3, 4}},
         {"interviewer: I was reading your resume what did you build at Acme?"},
         {"I was reading your resume what did you build at Acme?"}},
        {"an unknown line alone is never tested",
         {{"What is your biggest weakness?", 0, 2, unknown}},
         {"unknown: What is your biggest weakness?"},
         {}},
        {"unlabelled lines are the interviewer's",
         {{kLead, 0, 2, std::nullopt}, {kAsk, 2.5, 4, std::nullopt}},
         {"-: I was reading your resume what did you build at Acme?"},
         {"I was reading your resume what did you build at Acme?"}},
        {"a continued question re-asks its card instead of opening one",
         {{"What is Kafka?", 0, 1}, {"and how does it scale", 2, 3}},
         {"interviewer: What is Kafka? and how does it scale"},
         {"What is Kafka? and how does it scale"}},
    };
    for (const BuildCase& row : table) {
        SCOPED_TRACE(row.name);
        // A fresh world for each row keeps the pending line and the cards of one row out of the
        // next.
        LiveWorld world;
        world.listening();
        for (const Line& line : row.lines) {
            world.hear(QString::fromUtf8(line.text), line.start, line.end, line.speaker);
        }
        EXPECT_EQ(world.transcript(), row.transcript);
        EXPECT_EQ(world.questions(), row.cards);
    }
}

TEST(LiveQuestions, AContinuationReasksItsCardInPlace) {
    LiveWorld world;
    world.listening();
    world.hear(QStringLiteral("What is Kafka?"), 0, 1);
    // Gives the card some text, so that the check for an empty answer below proves that re-asking
    // clears it.
    world.reply(0, QStringLiteral("A log"));
    // A click on a line opens a newer card; the pending line keeps its own.
    const int clicked = world.cubit->answer(QStringLiteral("Clicked line"));
    processPostedEvents();
    world.hear(QStringLiteral("and how does it scale"), 2, 3);

    ASSERT_EQ(world.state().items.size(), 2u);
    EXPECT_EQ(world.state().items.at(0).id, clicked);
    // Index 1 because the clicked card is newer. The id is still 0: the card was changed in place
    // and neither moved nor was replaced.
    const QaItem& reasked = world.state().items.at(1);
    EXPECT_EQ(reasked.id, 0);
    EXPECT_EQ(reasked.question, QStringLiteral("What is Kafka? and how does it scale"));
    EXPECT_EQ(reasked.answer, QString());
    EXPECT_EQ(reasked.status, AnswerStatus::streaming);
    // The first reply no longer reaches the card; the new one does.
    EXPECT_FALSE(world.repository->answers.at(0).reply.hasListener());
    // Request 0 was the first question, 1 the click and 2 the re-asked question, so the reply to
    // card 0 now travels on request 2.
    world.reply(2, QStringLiteral("Partitions"));
    EXPECT_EQ(world.state().items.at(1).answer, QStringLiteral("Partitions"));
}

TEST(LiveQuestions, TheTranscriptKeepsTheNewest200Lines) {
    LiveWorld world;
    world.listening();
    for (int line = 0; line < 201; ++line) {
        world.hear(QStringLiteral("line %1").arg(line), line * 10, line * 10 + 1, you);
    }
    ASSERT_EQ(world.state().transcript.size(), 200u);
    EXPECT_EQ(world.state().transcript.front().text, QStringLiteral("line 1"));
    EXPECT_EQ(world.state().transcript.back().text, QStringLiteral("line 200"));
    // Merging never changes the number of lines.
    world.hear(QStringLiteral("Lead in"), 3000, 3001);
    // The gap is 3001.5 - 3001 = 0.5 seconds, so this text joins "Lead in" and the count stays at
    // 200.
    world.hear(QStringLiteral("goes on"), 3001.5, 3002);
    EXPECT_EQ(world.state().transcript.size(), 200u);
    EXPECT_EQ(world.state().transcript.back().text, QStringLiteral("Lead in goes on"));
}

TEST(LiveQuestions, F8AnswersTheLastInterviewerLineOnlyWhenItHasNoCard) {
    LiveWorld world;
    world.startReady();
    world.press(HotkeyAction::answerLatest);  // still starting
    EXPECT_TRUE(world.state().items.empty());

    world.send(ListeningReady{});
    world.hear(QStringLiteral("We use Postgres here"), 0, 1);
    world.hear(QStringLiteral("Nice"), 5, 6, you);
    world.press(HotkeyAction::answerLatest);  // the candidate spoke last
    EXPECT_TRUE(world.state().items.empty());

    // The same statement as before, but now it is the last line. Being no question, it opened no
    // card by itself.
    world.hear(QStringLiteral("We use Postgres here"), 10, 11);
    world.press(HotkeyAction::answerLatest);  // not a question, answered on request
    EXPECT_EQ(world.questions(), QStringList{"We use Postgres here"});
    world.press(HotkeyAction::answerLatest);  // it has its card now
    EXPECT_EQ(world.state().items.size(), 1u);
}

TEST(LiveQuestions, F9ReasksTheNewestCardWhateverItsStatus) {
    LiveWorld world;
    world.listening();
    // With no card there is nothing to ask again, so no request is made.
    world.press(HotkeyAction::reanswer);
    EXPECT_TRUE(world.repository->answers.empty());

    world.hear(QStringLiteral("What is Kafka?"), 0, 1);
    // The stream ends after the failure, and that end must not turn the failed card into a done
    // one.
    world.repository->answers.at(0).reply.add(QuotaFailure(QStringLiteral("busy")));
    world.finish(0);
    EXPECT_EQ(world.state().items.at(0).status, AnswerStatus::failed);
    EXPECT_EQ(world.state().items.at(0).error, QStringLiteral("busy"));

    world.press(HotkeyAction::reanswer);
    ASSERT_EQ(world.repository->answers.size(), 2u);
    EXPECT_EQ(world.repository->answers.at(1).question, QStringLiteral("What is Kafka?"));
    EXPECT_EQ(world.state().items.at(0).status, AnswerStatus::streaming);
    EXPECT_EQ(world.state().items.at(0).error, std::nullopt);
    // Asking again during an answer makes a third request but still uses the one card.
    world.press(HotkeyAction::reanswer);  // while streaming, too
    EXPECT_EQ(world.repository->answers.size(), 3u);
    EXPECT_EQ(world.state().items.size(), 1u);
}

TEST(LiveQuestions, RequestsCarryTheThreeNewestDoneAnswersAndTheRecentLines) {
    LiveWorld world;
    world.listening();
    // Cards are answered one after another, so request and card share the same number here. This
    // leaves Q0 to Q4 done.
    for (int card = 0; card < 5; ++card) {
        world.cubit->answer(QStringLiteral("Q%1").arg(card));
        processPostedEvents();
        world.reply(card, QStringLiteral("A%1").arg(card));
        world.finish(card);
    }
    // These become requests 5 and 6. One is left unanswered and the other fails below, so neither
    // may appear among the earlier answers.
    world.cubit->answer(QStringLiteral("still streaming"));
    world.cubit->answer(QStringLiteral("failed"));
    processPostedEvents();
    world.repository->answers.at(6).reply.add(ServerFailure(QStringLiteral("AI error: x")));
    processPostedEvents();
    for (const char* text : {"one", "two", "three", "four"}) {
        // Identical times give a gap of 0 - 0.5 = -0.5 seconds, which keeps the four texts as
        // separate lines.
        world.hear(QString::fromUtf8(text), 0, 0.5, you);
    }
    world.hear(QStringLiteral("What is Kafka?"), 20, 21);

    // Of the five done answers the newest three are sent, oldest first. The question itself is not
    // repeated among the recent lines.
    const FakeLiveRepository::AnswerRequest& request = world.repository->answers.back();
    EXPECT_EQ(request.question, QStringLiteral("What is Kafka?"));
    EXPECT_EQ(request.earlier,
              (std::vector<EarlierAnswer>{{"A2", "Q2"}, {"A3", "Q3"}, {"A4", "Q4"}}));
    EXPECT_EQ(request.recentLines, (QStringList{"one", "two", "three", "four"}));
    EXPECT_EQ(request.prep, world.state().prep);
}

// Stopping clears the cards but not the counter, so an id from an earlier period never names a
// card of a later one.
TEST(LiveQuestions, CardIdsKeepCountingAcrossPeriods) {
    LiveWorld world;
    world.listening();
    EXPECT_EQ(world.cubit->answer(QStringLiteral("first")), 0);
    runTask(world.cubit->stop());
    world.listening();
    EXPECT_EQ(world.cubit->answer(QStringLiteral("second")), 1);
}

}  // namespace
}  // namespace tandiq::test
