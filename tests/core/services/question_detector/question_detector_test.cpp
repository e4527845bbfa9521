/*
 * Pins two decisions of QuestionDetectorService: whether a line of speech counts as a question,
 * and whether a new line continues a pending one. The first is driven by a table of lines with
 * their expected answers, the second by direct calls around its limits. The table test builds a
 * fresh detector for each line, so no case depends on another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/services/question_detector/question_detector_service.h"

namespace tandiq {
namespace {

struct Line {
    const char16_t* text;
    bool question;
};

class IsQuestion : public ::testing::TestWithParam<Line> {};

TEST_P(IsQuestion, DecidesByTheRules) {
    const QString text = QString::fromUtf16(GetParam().text);
    // The tests are named by index, so the text is printed to tell which line failed.
    EXPECT_EQ(QuestionDetectorService().isQuestion(text), GetParam().question)
        << text.toStdString();
}

// Many lines come in pairs that differ in one condition. "Why?" has one word and fails, "Why is
// that?" has three and passes. In "Compare SQL and NoSQL databases" the link "and" is the third
// word, in "Compare and contrast them" only the second. "Let's" counts with a plain apostrophe but
// not with the typographic one. Leading fillers are skipped, so "Okay so um well what do you
// think" is judged from "what".
INSTANTIATE_TEST_SUITE_P(
    Lines, IsQuestion,
    ::testing::Values(
        // The rules' own examples.
        Line{u"Why?", false}, Line{u"Why is that?", true}, Line{u"So what is Kafka", true},
        Line{u"Okay. Tell me about yourself.", true},
        Line{u"Okay so um well what do you think", true},
        Line{u"I think we should write tests", false},
        Line{u"Write a function that reverses a list", true}, Line{u"Write tests for it", false},
        Line{u"Compare SQL and NoSQL databases", true}, Line{u"Compare and contrast them", false},
        Line{u"Elaborate on that please", true}, Line{u"Elaborate please", false},
        Line{u"What's your biggest weakness", true}, Line{u"Let\u2019s talk about Kafka", false},
        Line{u"Let's talk about Kafka", true}, Line{u"Thanks, that was great", false},
        // Harder cases.
        Line{u"  a  ?  ", false},      // two words, even with "?"
        Line{u"you did what?", true},  // "?" anywhere
        Line{u"Walk me through your last project", true},
        Line{u"What we did there was a migration", true},          // starter, though a statement
        Line{u"Somewhat related topic here", false},               // "what" only inside a word
        Line{u"I worked on billing. How did you scale it", true},  // second sentence
        Line{u"um uh so so okay yeah", false},                     // fillers only
        Line{u"okay great next question is about teams", false},
        Line{u"great next design a rate limiter for our api", true},
        Line{u"Suppose we have ten million users", true},
        Line{u"Differentiate processes from threads please", true},
        Line{u"Differentiate from threads", false},  // the link must be third or later
        Line{u"Define what a monad is", true}, Line{u"Discuss tests", false},
        // "like" is no filler word, so nothing starts the run-on sentence.
        Line{u"so like describe your ideal team and how you would build it and", false},
        Line{u"so describe your ideal team and how you would build it and um", true},
        Line{u"1. What is 2+2", true},  // digits become spaces
        Line{u"We shipped it on time! Great work everyone", false},
        Line{u"Is it true that you led the team", true}, Line{u"Whom did you report to", true},
        // Unicode white space separates words: no-break, em and ideographic spaces.
        Line{u"Why\u00a0is\u00a0that?", true}, Line{u"Why\u2003is\u3000that?", true},
        Line{u"Why\u00a0that?", false}),
    [](const ::testing::TestParamInfo<Line>& info) { return "line" + std::to_string(info.index); });

TEST(Continues, NeedsAShortGapANewLineAndAPendingLineUnder150Words) {
    const QuestionDetectorService detector;
    const QString line = QStringLiteral("and how would you test it");
    const QString pending = QStringLiteral("Tell me about caching");
    // Both ends of the gap range, 0 and 3 seconds, are included.
    EXPECT_TRUE(detector.continues(line, pending, 3.0));
    EXPECT_TRUE(detector.continues(line, pending, 0.0));
    EXPECT_FALSE(detector.continues(line, pending, 3.01));
    EXPECT_FALSE(detector.continues(line, pending, -0.1));
    // Comparisons such as less-than and greater-than are false for NaN, so a check that only
    // rejects gaps above 3 or below 0 would let it through.
    EXPECT_FALSE(detector.continues(line, pending, std::nan("")));
    EXPECT_FALSE(detector.continues(line, pending, std::numeric_limits<double>::infinity()));
    // A new line of nothing but white space continues nothing, whereas an empty pending line is
    // accepted below.
    EXPECT_FALSE(detector.continues(QStringLiteral(" \t "), pending, 1.0));
    EXPECT_TRUE(detector.continues(line, QString(), 1.0));

    QStringList words;
    for (int i = 0; i < 149; ++i) {
        words.append(QStringLiteral("w"));
    }
    // The separator is three white space characters long but must count as one break, which keeps
    // this at 149 words.
    EXPECT_TRUE(detector.continues(line, words.join(QStringLiteral(" \n ")), 1.0));
    words.append(QStringLiteral("w"));
    EXPECT_FALSE(detector.continues(line, words.join(u' '), 1.0));
    // If a no-break space did not separate words, the 150 words would count as one and the line
    // would be accepted.
    EXPECT_FALSE(detector.continues(line, words.join(u'\u00a0'), 1.0));  // a no-break space
}

}  // namespace
}  // namespace tandiq
