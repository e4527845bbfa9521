/*
 * Pins the text that live assist sends as context, character for character where it can, along
 * with the cached profile behind it and the stored form of the interview prep. Documents pass
 * through profileDocumentsOf and liveProfile into liveContext, which joins the sections in a fixed
 * order and cuts them to a budget. The cache tests compare its result with a profile built from
 * nothing, so a stale part shows up as a difference in text. The prep tests cover the JSON that
 * encodePrep writes and decodePrep reads.
 */
#include "features/practice/qstring_printer.h"

#include <gtest/gtest.h>

#include "core/skills/skills.h"
#include "core/stories/stories.h"
#include "features/live_assist/data/live_context.h"
#include "features/live_assist/data/prep_document.h"

namespace tandiq::test {
namespace {

// The kind fills the first two fields, and the time is fixed, so two documents built from the same
// arguments are equal and a change can only lie in the content.
ContextDocument document(const char* kind, QString content) {
    return ContextDocument{QString::fromUtf8(kind), QString::fromUtf8(kind), std::move(content),
                           QDateTime::fromSecsSinceEpoch(0)};
}

// The profile's documents, with a skills document of that text when there is one.
ProfileDocuments profileOf(std::vector<ContextDocument> documents,
                           const std::optional<QString>& skills) {
    // No value means there is no skills document at all, while an empty string still adds one with
    // empty text. The list was taken by value, so the caller's documents stay as they were and can
    // be used for the next call.
    if (skills) {
        documents.push_back(document("resume_skills", *skills));
    }
    return profileDocumentsOf(documents);
}

// What follows the interview facts when no job description, notes or résumé is given. These
// headings stay even when empty, unlike the skills, stories and earlier sections, which vanish.
const QString kTail =
    QStringLiteral("\n\nJob description:\nNot provided.\n\nNotes:\n\n\nResume:\n");

TEST(LiveContext, WithNothingKnownItHoldsTheFactsAndTheEmptySections) {
    InterviewPrep prep;
    prep.round = InterviewRound::hr;
    EXPECT_EQ(liveContext(LiveProfile{}, prep, {}, {}),
              QStringLiteral("Interview:\nInterview round: hr") + kTail);
}

// The company is trimmed to "Acme", and a role of spaces alone gives no line. With no earlier
// answers the heard lines follow the section's heading directly. The round is not set here, so
// "technical" is the default.
TEST(LiveContext, RecentLinesAloneMakeTheEarlierSection) {
    InterviewPrep prep;
    prep.company = QStringLiteral(" Acme ");
    prep.role = QStringLiteral("  ");
    EXPECT_EQ(liveContext(LiveProfile{}, prep, {}, {QStringLiteral("one"), QStringLiteral("two")}),
              QStringLiteral("Earlier in this interview:\nJust heard:\n- one\n- two\n\n"
                             "Interview:\nCompany: Acme\nInterview round: technical") +
                  kTail);
}

TEST(LiveContext, EarlierAnswersAreCutTo400Characters) {
    const QString exact(400, QLatin1Char('a'));
    // 401 characters, one over the limit. The last one is a different letter, so the test sees
    // that exactly the "!" is lost and that nothing is added to mark the cut.
    const QString longer = QString(400, QLatin1Char('b')) + QLatin1Char('!');
    const QString text =
        liveContext(LiveProfile{}, InterviewPrep{}, {{exact, "Q1"}, {longer, "Q2"}}, {});
    // In the text the question stands before its answer, the reverse of the order in which the
    // pairs are given above.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Earlier in this interview:\nQ: Q1\nA: ") + exact +
                                QStringLiteral("\n\nQ: Q2\nA: ") + QString(400, QLatin1Char('b')) +
                                QStringLiteral("\n\nInterview:")))
        << text.toStdString();
}

TEST(LiveContext, SectionsComeInOrderAndTheResumeIsCutFirst) {
    // The documents are listed with the résumé before the notes, yet the text must show the notes
    // first: the order belongs to liveContext and not to the list.
    const std::vector<ContextDocument> documents{
        document("stories", encodeStories({Story{QStringLiteral("s1"), QStringLiteral("Outage"),
                                                 QString(3000, QLatin1Char('s')), QString(),
                                                 QString(), QStringLiteral("Fixed")}})),
        document("resume",
                 QStringLiteral("Worked with Kubernetes. ") + QString(5000, QLatin1Char('r'))),
        document("notes", QString(5000, QLatin1Char('n'))),
    };
    // Kafka comes first and 60 tools follow it, so the glossary has many terms to hold and must
    // still begin with Kafka.
    std::vector<Skill> skills{
        Skill{QStringLiteral("Kafka"), QString(), QStringLiteral("technical")}};
    for (int i = 0; i < 60; ++i) {
        skills.push_back(
            Skill{QStringLiteral("Tool%1").arg(i), QString(), QStringLiteral("tools")});
    }
    const LiveProfile profile = liveProfile(profileOf(documents, encodeSkills(skills)));
    InterviewPrep prep;
    // 3000 letters with spaces around them. The expected section starts with a letter right after
    // its heading and holds 2500, so the text is trimmed as well as cut.
    prep.jobDescription =
        QStringLiteral("  ") + QString(3000, QLatin1Char('j')) + QStringLiteral(" ");
    std::vector<EarlierAnswer> earlier;
    for (int i = 0; i < 3; ++i) {
        earlier.push_back({QString(400, QLatin1Char('x')), QStringLiteral("Q%1").arg(i)});
    }
    const QString text =
        liveContext(profile, prep, earlier, {QStringLiteral("a"), QStringLiteral("b")});

    // The text must fill the budget exactly. A shorter one would mean that nothing had to be cut,
    // and the check on the résumé at the end would prove nothing.
    ASSERT_EQ(text.size(), kLiveContextBudget);
    const QStringList headings{
        QStringLiteral("Candidate skills (from resume):\n"),
        QStringLiteral("Glossary (the candidate's terms; speech-to-text may mishear them):\nKafka"),
        QStringLiteral("My stories (true, written by the candidate):\n* Outage"),
        QStringLiteral("Earlier in this interview:\n"),
        QStringLiteral("\n\nInterview:\nInterview round: technical"),
        QStringLiteral("\n\nJob description:\n") + QString(2500, QLatin1Char('j')) +
            QStringLiteral("\n\nNotes:\n") + QString(2500, QLatin1Char('n')),
        QStringLiteral("\n\nResume:\nWorked with Kubernetes. r"),
    };
    // Starting at -1 lets a heading at position 0 pass. indexOf gives -1 for a missing heading,
    // which is never greater than the last position, so one comparison catches both a missing
    // section and one that comes too early.
    qsizetype at = -1;
    for (const QString& heading : headings) {
        const qsizetype found = text.indexOf(heading);
        EXPECT_GT(found, at) << heading.left(40).toStdString();
        at = found;
    }
    // The résumé is what the budget cut: it ends early, the notes are whole.
    EXPECT_LT(text.size() - text.indexOf(QStringLiteral("\n\nResume:\n")), 2500);
}

TEST(LiveContext, UnreadableSkillsAndStoriesAreLeftOut) {
    // Both texts fail to parse. The damage must not raise an error: the lists come out empty and
    // the context opens with the interview section, without a heading for either.
    const LiveProfile profile = liveProfile(profileOf(
        {document("stories", QStringLiteral("{not a list"))}, QStringLiteral("no json here")));
    EXPECT_TRUE(profile.profile.skills.empty());
    EXPECT_TRUE(profile.profile.stories.empty());
    EXPECT_TRUE(
        liveContext(profile, InterviewPrep{}, {}, {}).startsWith(QStringLiteral("Interview:")));
}

// Live assist reads the skills and the stories with the profile's reader:
// the same ones for every document, damaged or not.
TEST(LiveContext, SkillsAndStoriesReadAsTheProfileReadsThem) {
    const std::vector<Skill> skills{{QStringLiteral("Kafka"), QString(), QStringLiteral("tools")}};
    const std::vector<Story> stories{{QStringLiteral("1"), QStringLiteral("Outage"),
                                      QStringLiteral("s"), QString(), QString(), QString()}};
    // Empty text, broken text, JSON objects, and a proper encoding. The expected value is whatever
    // the profile's own readers return, so the test holds the two readings together without fixing
    // what a damaged document yields.
    const std::pair<QString, QString> cases[] = {
        {QString(), QString()},
        {QStringLiteral("no json here"), QStringLiteral("{not a list")},
        {QStringLiteral(R"({"skills":[]})"), QStringLiteral(R"({"a":1})")},
        {encodeSkills(skills), encodeStories(stories)},
    };
    for (const auto& [skillsText, storiesText] : cases) {
        const ProfileDocuments documents =
            profileOf({document("stories", storiesText)}, skillsText);
        const LiveProfile live = liveProfile(documents);
        EXPECT_EQ(live.profile.skills, readSkills(skillsText)) << skillsText.toStdString();
        EXPECT_EQ(live.profile.stories, readStories(storiesText)) << storiesText.toStdString();
    }
}

TEST(LiveContext, TheProfileIsMadeAgainOnlyWhenADocumentChanged) {
    LiveProfileCache cache;
    std::vector<ContextDocument> documents{
        document("resume", QStringLiteral("Worked with PostgreSQL."))};
    // The address is kept so that the next call can be compared with it. That call gets newly
    // built documents with equal contents and must still return the very same object.
    const LiveProfile* first = &cache.profileFor(profileOf(documents, std::nullopt));
    EXPECT_EQ(first->glossary, (QStringList{QStringLiteral("PostgreSQL")}));
    EXPECT_EQ(&cache.profileFor(profileOf(documents, std::nullopt)), first);
    documents[0].content = QStringLiteral("Worked with GraphQL.");
    // The new term must replace the old one. A cache that kept PostgreSQL, or added to it, fails
    // here.
    EXPECT_EQ(cache.profileFor(profileOf(documents, std::nullopt)).glossary,
              (QStringList{QStringLiteral("GraphQL")}));
    // A skills document now appears where there was none, and its text cannot be read, so the
    // skills are empty and no error is thrown.
    EXPECT_EQ(
        cache.profileFor(profileOf(documents, QStringLiteral("not json"))).profile.skills.size(),
        0u);
}

TEST(LiveContext, TheCacheReadsAgainTheStoriesAndSkillsWhoseDocumentChanged) {
    const auto stories = [](const char* title) {
        return encodeStories({Story{QStringLiteral("1"), QString::fromUtf8(title),
                                    QStringLiteral("s"), QString(), QString(), QString()}});
    };
    const auto skills = [](const char* name) {
        return encodeSkills({Skill{QString::fromUtf8(name), QString(), QStringLiteral("tools")}});
    };
    std::vector<ContextDocument> documents{document("stories", stories("Outage")),
                                           document("notes", QStringLiteral("first"))};
    LiveProfileCache cache;
    // Goes through the one cache, which therefore remembers the call before. The documents are
    // captured by reference, so the edits below are seen on the next call.
    const auto contextNow = [&](const std::optional<QString>& resumeSkills) {
        return liveContext(cache.profileFor(profileOf(documents, resumeSkills)), InterviewPrep{},
                           {}, {});
    };
    // The yardstick: the same inputs with a profile made from nothing, which can hold no
    // leftovers.
    const auto matches = [](const std::vector<ContextDocument>& now,
                            const std::optional<QString>& resumeSkills) {
        return liveContext(liveProfile(profileOf(now, resumeSkills)), InterviewPrep{}, {}, {});
    };

    EXPECT_EQ(contextNow(skills("Kafka")), matches(documents, skills("Kafka")));
    // Only the notes change, so the stories and skills already read must still be right beside the
    // new notes.
    documents[1].content = QStringLiteral("second");
    EXPECT_EQ(contextNow(skills("Kafka")), matches(documents, skills("Kafka")));
    documents[0].content = stories("Migration");
    // Checked against the title itself, since two equal texts would not show that the new story is
    // in them.
    EXPECT_TRUE(contextNow(skills("Kafka")).contains(QStringLiteral("* Migration")));
    EXPECT_EQ(contextNow(skills("Redis")), matches(documents, skills("Redis")));
    // The skills document goes away altogether; the skills read from it must go too.
    EXPECT_EQ(contextNow(std::nullopt), matches(documents, std::nullopt));
    // Removes the stories document, which leaves the notes alone in the list. The heading "My
    // stories" must disappear with it.
    documents.erase(documents.begin());
    EXPECT_EQ(contextNow(skills("Kafka")), matches(documents, skills("Kafka")));
    EXPECT_FALSE(contextNow(skills("Kafka")).contains(QStringLiteral("My stories")));
}

TEST(PrepDocument, IsWrittenWithItsKeysInOrder) {
    InterviewPrep prep;
    prep.company = QStringLiteral("Acme \"Labs\"");
    prep.round = InterviewRound::other;
    prep.jobDescription = QStringLiteral("JD");
    prep.noJobDescription = true;
    prep.useVoiceProfile = false;
    // An unset file name is written as null and an unset role as an empty string. useVoiceProfile
    // has no key at all, although it was set to false.
    EXPECT_EQ(encodePrep(prep),
              QStringLiteral("{\"company\":\"Acme \\\"Labs\\\"\",\"role\":\"\",\"round\":\"other\","
                             "\"jobDescription\":\"JD\",\"jobDescriptionFile\":null,"
                             "\"noJobDescription\":true}"));
    prep.jobDescriptionFile = QStringLiteral("jd.pdf");
    // Since the voice setting is not stored, it comes back as its default, true. It is set to
    // false by hand before the comparison, so that the equality covers all the other fields.
    InterviewPrep back = decodePrep(encodePrep(prep));
    EXPECT_TRUE(back.useVoiceProfile);
    back.useVoiceProfile = false;
    EXPECT_EQ(back, prep);
}

TEST(PrepDocument, ReadsWhatItAcceptsAndRefusesTheRest) {
    InterviewPrep technical;
    // A round with an unknown name falls back to the default instead of failing, and a null counts
    // as a missing value.
    EXPECT_EQ(decodePrep(QStringLiteral("{\"round\":\"final\"}")), technical);
    EXPECT_EQ(decodePrep(QStringLiteral("{\"company\":null,\"round\":null}")), technical);
    // A number for a text, a list for the object, text that is not JSON, and a number for a yes or
    // no: a wrong type throws, where an unknown round does not.
    for (const char* refused : {"{\"company\":7}", "[1]", "not json", "{\"noJobDescription\":1}"}) {
        EXPECT_ANY_THROW(decodePrep(QString::fromUtf8(refused))) << refused;
    }
}

}  // namespace
}  // namespace tandiq::test
