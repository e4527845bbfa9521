/*
 * Checks the text that is sent to the AI for a summary: a head listing the questions, then as much
 * of the transcript as fits. The tests give summaryInput() a hand-built session detail and compare
 * the text or its length. Head and transcript together may fill 23,968 UTF-16 units, and the
 * heading between them comes on top.
 */
#include <gtest/gtest.h>

#include "features/history/domain/summary_input.h"

namespace tandiq {
namespace {

SessionDetail withLines(std::vector<QuestionAnswer> questions, QStringList transcript) {
    SessionDetail detail;
    detail.questions = std::move(questions);
    detail.transcript = std::move(transcript);
    return detail;
}

TEST(SummaryInput, TheHeadListsTheQuestionsAndTheTranscriptFollows) {
    const SessionDetail detail = withLines({{"Why us?", "x"}, {"Why now?", "y"}}, {"a", "You: b"});
    EXPECT_EQ(summaryInput(detail),
              "Questions detected:\n- Why us?\n- Why now?\n\nTranscript:\na\nYou: b");
    // An empty session still yields both headings.
    EXPECT_EQ(summaryInput(SessionDetail{}), "Questions detected:\n\nTranscript:\n");
}

TEST(SummaryInput, TheTranscriptIsCutToTheRoomTheHeadLeaves) {
    const QString prefix = QStringLiteral("Questions detected:\n\nTranscript:\n");
    const QString input = summaryInput(withLines({}, {QString(30000, QLatin1Char('t'))}));
    EXPECT_EQ(input.size(), prefix.size() + 23949) << "a head of 19 characters leaves 23,949";
    EXPECT_TRUE(input.startsWith(prefix));

    // A head of exactly 23,968 characters: "Questions detected:" (19), "\n- " (3)
    // and a question of 23,946.
    const QString question(23946, QLatin1Char('q'));
    const QString full = summaryInput(withLines({{question, ""}}, {"never sent"}));
    EXPECT_EQ(full, "Questions detected:\n- " + question + "\n\nTranscript:\n");
    // The full head leaves no room for the transcript, so only the 14 units of "\n\nTranscript:\n"
    // are added: 23,968 + 14 = 23,982.
    EXPECT_EQ(full.size(), 23982);

    const QString longer(30000, QLatin1Char('q'));
    EXPECT_TRUE(summaryInput(withLines({{longer, ""}}, {"never sent"})).endsWith("Transcript:\n"))
        << "the head is never cut, the transcript then left out";
}

TEST(SummaryInput, LengthsCountUtf16Units) {
    // "😀" is two UTF-16 units: 11,974 of them fill 23,948 of the 23,949 left.
    QString emoji;
    // 11,975 emoji make 23,950 units, one more than the room left, so the cut must take off
    // exactly one unit. Counting whole characters would have let them all through.
    for (int i = 0; i < 11975; ++i) {
        emoji += QString::fromUtf8("😀");
    }
    const QString input = summaryInput(withLines({}, {emoji}));
    EXPECT_EQ(input.size(), QStringLiteral("Questions detected:\n\nTranscript:\n").size() + 23949);
}

}  // namespace
}  // namespace tandiq
