/*
 * Checks the text going to and coming from the AI, and the wording of what can go wrong in
 * between. Replies are parsed out of surrounding prose: damaged details inside a review are
 * dropped, while a wrong count or a missing score rejects the whole reply. Requests are compared
 * as exact JSON text and at their size limits. The last table maps thrown errors to the kind and
 * message of a failure.
 */
#include <gmock/gmock.h>

#include "core/backend/backend_exceptions.h"
#include "core/error/exceptions.h"
#include "features/coaching/data/coaching_failures.h"
#include "features/coaching/data/coaching_requests.h"
#include "features/coaching/domain/coaching_replies.h"
#include "features/practice/qstring_printer.h"

namespace tandiq::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Puts prose on both sides of the object, so each reply built here also tests that the JSON is
// found inside it.
QString reviewsOf(const QString& items) {
    return QStringLiteral("Here you go: {\"reviews\": [") + items + QStringLiteral("]} Thanks");
}

// Entries of the wrong type or with blank text are skipped, the rest trimmed: `good` keeps only
// "clear", and `better`, a string instead of a list, becomes empty. A topic may be a plain name or
// an object. Its category is trimmed and lowercased, so " Technical " gives "technical", and a
// number or an empty text leaves it unset without losing the topic.
TEST(ParseCoachingTest, ReadsEachReviewInOrder) {
    const std::vector<AnswerCoaching> reviews = parseCoaching(
        reviewsOf(QStringLiteral(
            R"({"score": 7.5, "good": [" clear ", "", 3], "missed": ["depth"], "better": "no",)"
            R"( "topics": ["  Kafka ", {"name": "SQL", "category": " Technical "},)"
            R"( {"name": "  "}, 5, {"name": "Go", "category": 7}, {"name": "Rust", "category": ""}]},)"
            R"({"score": "6", "topics": "none"})")),
        2);
    // Has to be fatal, as the checks below index both reviews.
    ASSERT_EQ(reviews.size(), 2u);
    EXPECT_EQ(reviews[0].score, 8);
    EXPECT_THAT(reviews[0].good, ElementsAre(QStringLiteral("clear")));
    EXPECT_THAT(reviews[0].missed, ElementsAre(QStringLiteral("depth")));
    EXPECT_THAT(reviews[0].better, IsEmpty());
    EXPECT_THAT(reviews[0].topics,
                ElementsAre(TopicRef{std::nullopt, QStringLiteral("Kafka")},
                            TopicRef{QStringLiteral("technical"), QStringLiteral("SQL")},
                            TopicRef{std::nullopt, QStringLiteral("Go")},
                            TopicRef{std::nullopt, QStringLiteral("Rust")}));
    EXPECT_EQ(reviews[1].score, 6);
    EXPECT_THAT(reviews[1].topics, IsEmpty());
}

// Rounding and clamping work together: -0.5 rounds to -1 and is then raised to 0. The value 1e308
// does not fit an int, so it must be clamped before it is converted.
TEST(ParseCoachingTest, RoundsHalvesAwayFromZeroAndClamps) {
    const std::vector<std::pair<const char*, int>> cases{
        {"7.5", 8}, {"6.49", 6}, {"\"6\"", 6}, {"11", 10}, {"-2", 0}, {"-0.5", 0}, {"1e308", 10}};
    for (const auto& [score, expected] : cases) {
        const QString reply =
            reviewsOf(QStringLiteral("{\"score\": %1}").arg(QString::fromUtf8(score)));
        EXPECT_EQ(parseCoaching(reply, 1).front().score, expected) << score;
    }
}

// Three reviews are expected in each row. The first rows fail on the count, including a `reviews`
// that is an object and one that is absent. The later rows have the right count with the damage in
// the middle, so a valid first review does not hide it.
TEST(ParseCoachingTest, DamagedRepliesFailWithTheirReason) {
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("I cannot help with that."), QStringLiteral("No JSON in the AI reply")},
        {QStringLiteral(R"({"reviews": [{"score": 5}, {"score": 6}]})"),
         QStringLiteral("The AI sent the wrong number of reviews")},
        {QStringLiteral(R"({"reviews": {"score": 5}})"),
         QStringLiteral("The AI sent the wrong number of reviews")},
        {QStringLiteral(R"({"review": []})"),
         QStringLiteral("The AI sent the wrong number of reviews")},
        {reviewsOf(QStringLiteral(R"({"score": 5}, "fine", {"score": 5})")),
         QStringLiteral("A review is not an object")},
        {reviewsOf(QStringLiteral(R"({"score": 5}, {"score": null}, {"score": 5})")),
         QStringLiteral("A review has no score")},
        {reviewsOf(QStringLiteral(R"({"score": 5}, {"score": "good"}, {"score": 5})")),
         QStringLiteral("A review has no score")},
        {reviewsOf(QStringLiteral(R"({"score": 5}, {"good": []}, {"score": 5})")),
         QStringLiteral("A review has no score")},
    };
    for (const auto& [reply, reason] : cases) {
        try {
            parseCoaching(reply, 3);
            // Reached only when parsing did not throw; it records the failure and the loop goes on
            // with the next row.
            ADD_FAILURE() << reply.toStdString();
        } catch (const FormatException& error) {
            EXPECT_EQ(error.message(), reason) << reply.toStdString();
        }
    }
    // Here the braces are present but the text between them is not valid JSON, so it fails as a
    // FormatException as well.
    EXPECT_THROW(parseCoaching(QStringLiteral(R"({"reviews": [}})"), 1), FormatException);
}

// The blank entry is dropped before counting, which makes "c" the third. An object without `fixes`
// gives an empty list, whereas a reply without any object throws.
TEST(ParseFixesTest, KeepsTheFirstThree) {
    EXPECT_THAT(parseFixes(QStringLiteral(R"(Fixes: {"fixes": ["a", " b ", "", "c", "d", "e"]})")),
                ElementsAre(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
    EXPECT_THAT(parseFixes(QStringLiteral(R"({"summary": "fine"})")), IsEmpty());
    EXPECT_THROW(parseFixes(QStringLiteral("no object")), FormatException);
}

// The comparison is on the exact text, so the order counts: `profile` before `items`. A
// QJsonObject sorts its keys and would put `items` first.
TEST(CoachRequestTest, AnswerContextKeepsItsKeyOrder) {
    EXPECT_EQ(
        coachAnswerContext(QStringLiteral("Me"),
                           {{QStringLiteral("Q?"), QStringLiteral("A \"quoted\"")}}),
        QStringLiteral(R"({"profile":"Me","items":[{"question":"Q?","answer":"A \"quoted\""}]})"));
    EXPECT_EQ(coachSummaryContext({QStringLiteral("x")}), QStringLiteral(R"({"missed":["x"]})"));
}

TEST(CoachRequestTest, ASingleLongAnswerIsCutToFit) {
    // An answer whose whole context would be 12,000 characters: 200 over,
    // so 216 come off the answer.
    const QString shell =
        coachAnswerContext(QStringLiteral("P"), {{QStringLiteral("Q"), QString()}});
    // The letter a needs no escaping in JSON, so each one adds exactly one character and the uncut
    // context is 12,000 long.
    const QString answer(12000 - shell.size(), u'a');
    const QString cut = coachAnswerContext(QStringLiteral("P"), {{QStringLiteral("Q"), answer}});
    EXPECT_EQ(cut.size(), 12000 - 216);
    // Shows that the cut comes off the end of the answer and that the JSON around it stays whole.
    EXPECT_EQ(cut, coachAnswerContext(QStringLiteral("P"),
                                      {{QStringLiteral("Q"), answer.left(answer.size() - 216)}}));
    // Several answers are left whole: the caller sends fewer.
    const std::vector<AnswerPair> two{{QStringLiteral("Q"), answer}, {QStringLiteral("R"), answer}};
    EXPECT_GT(coachAnswerContext(QStringLiteral("P"), two).size(), 2 * answer.size());
}

// Of p0 to p69 the first sixty stay, so p59 is the last one in and p60 the first one out.
TEST(CoachRequestTest, SummaryCarriesAtMostSixtyPoints) {
    QStringList missed;
    for (int i = 0; i < 70; ++i) {
        missed.push_back(QStringLiteral("p%1").arg(i));
    }
    const QString context = coachSummaryContext(missed);
    EXPECT_TRUE(context.contains(QStringLiteral("\"p59\"")));
    EXPECT_FALSE(context.contains(QStringLiteral("\"p60\"")));
}

TEST(CoachingFailureTest, EachErrorReadsAsItsFixedText) {
    struct Case {
        std::exception_ptr error;
        FailureKind kind;
        QString message;
    };
    // Taking the error by value as `auto` keeps its concrete type inside the pointer, which the
    // mapping needs to tell the errors apart.
    const auto of = [](auto error) { return std::make_exception_ptr(error); };
    // For the AI errors the status decides: 429, 401 and 403 replace the server's text with a
    // fixed one, while 502 keeps it after "AI error: ". The speech error and the plain
    // runtime_error pass their own text through unchanged.
    const std::vector<Case> table{
        {of(RecordingMissing()), FailureKind::Storage,
         QStringLiteral("The mic recording is missing.")},
        {of(SpeechToTextException(QStringLiteral("model broken"))), FailureKind::Audio,
         QStringLiteral("model broken")},
        {of(LlmException(429, QStringLiteral("busy"))), FailureKind::Quota,
         QStringLiteral("The free AI limit is busy. Press Retry in a minute.")},
        {of(LlmException(401, QStringLiteral("jwt"))), FailureKind::Auth,
         QStringLiteral("Your sign-in expired. Sign out and sign in again.")},
        {of(LlmException(403, QStringLiteral("no"))), FailureKind::Auth,
         QStringLiteral("Your sign-in expired. Sign out and sign in again.")},
        {of(LlmException(502, QStringLiteral("bad gateway"))), FailureKind::Server,
         QStringLiteral("AI error: bad gateway")},
        {of(FormatException(QStringLiteral("A review has no score"))), FailureKind::Server,
         QStringLiteral("The AI sent a review we could not read. Press Retry.")},
        {of(SocketException(QStringLiteral("refused"))), FailureKind::Network,
         QStringLiteral("No internet connection.")},
        {of(std::runtime_error("disk full")), FailureKind::Unknown, QStringLiteral("disk full")},
    };
    for (const Case& test : table) {
        const Failure failure = coachingFailureOf(test.error);
        EXPECT_EQ(failure.kind(), test.kind) << test.message.toStdString();
        EXPECT_EQ(failure.message(), test.message);
    }
}

}  // namespace
}  // namespace tandiq::test
