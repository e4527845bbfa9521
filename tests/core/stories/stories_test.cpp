/*
 * Checks the story list's JSON form in both directions and its plain-text rendering. decodeStories
 * turns text into Story values or throws FormatException, encodeStories writes JSON that decodes
 * to an equal list, and describeStories gives bulleted text. Story is filled by position here, in
 * the order id, title, situation, task, action, result.
 */
#include <gtest/gtest.h>

#include "core/stories/stories.h"

namespace tandiq {
namespace {

TEST(DecodeStories, ReadsStoryObjectsAndSkipsOtherElements) {
    // The null task and the absent result both compare equal to an empty QString.
    const std::vector<Story> stories = decodeStories(
        QStringLiteral("[3,{\"id\":\"1\",\"title\":\"Outage\",\"situation\":\"s\",\"task\":null,"
                       "\"action\":\"a\"},\"x\"]"));
    ASSERT_EQ(stories.size(), 1u);
    EXPECT_EQ(stories[0], (Story{QStringLiteral("1"), QStringLiteral("Outage"), QStringLiteral("s"),
                                 QString(), QStringLiteral("a"), QString()}));
}

TEST(DecodeStories, FailsForAnythingButAListOfStoryObjects) {
    // A broken object is not skipped the way a number or a string is: it fails the whole list. The
    // last text is a JSON string that merely contains brackets.
    for (const char* text : {"{\"id\":\"1\"}", "not json", "", "[{\"title\":5}]", "\"[]\""}) {
        EXPECT_THROW(decodeStories(QString::fromUtf8(text)), FormatException) << text;
    }
}

TEST(EncodeStories, WritesAllSixKeysInOrderAndReadsBack) {
    const std::vector<Story> stories{{QStringLiteral("17"), QString::fromUtf8("Café"),
                                      QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("a"),
                                      QStringLiteral("r")}};
    const QString document = encodeStories(stories);
    EXPECT_EQ(document, QString::fromUtf8("[{\"id\":\"17\",\"title\":\"Café\",\"situation\":\"s\","
                                          "\"task\":\"t\",\"action\":\"a\",\"result\":\"r\"}]"));
    EXPECT_EQ(decodeStories(document), stories);
    EXPECT_EQ(encodeStories({}), QStringLiteral("[]"));
}

TEST(DescribeStories, WritesTheTitleAndTheNonEmptyParts) {
    EXPECT_EQ(describeStories({{QStringLiteral("1"), QStringLiteral("Only a title"), QString(),
                                QString(), QString(), QString()}}),
              QStringLiteral("* Only a title"));
    // An action of one space counts as non-empty, so its line ends in two spaces, while the null
    // task gets no line.
    EXPECT_EQ(describeStories({{QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("s"),
                                QString(), QStringLiteral(" "), QStringLiteral("r")},
                               {QStringLiteral("2"), QStringLiteral("B"), QString(),
                                QStringLiteral("t"), QString(), QString()}}),
              QStringLiteral("* A\n  S: s\n  A:  \n  R: r\n* B\n  T: t"));
    EXPECT_EQ(describeStories({}), QString());
}

}  // namespace
}  // namespace tandiq
