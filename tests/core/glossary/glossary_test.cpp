/*
 * Follows the glossary from a user's profile to its uses. extractTerms() picks likely terms out of
 * free text, buildGlossary() merges them with the skills, and GlossaryService does this for a
 * profile read asynchronously. The finished list then serves to repair misheard words in
 * correctTerms() and to write hotwords, one per line. termKey() gives the form in which spellings
 * count as equal.
 */
#include <gtest/gtest.h>

#include "core/glossary/glossary.h"
#include "core/glossary/glossary_service.h"
#include "support/run_task.h"

namespace tandiq {
namespace {

// Fills in the name alone, as the tests here vary nothing else about a skill.
Skill skill(const QString& name) {
    return Skill{name, QString(), std::nullopt};
}

TEST(TermKey, KeepsOnlyLowerCaseAsciiLettersAndDigits) {
    EXPECT_EQ(termKey(QStringLiteral("Node.js")), QStringLiteral("nodejs"));
    EXPECT_EQ(termKey(QStringLiteral("CI/CD")), QStringLiteral("cicd"));
    // A letter outside ASCII is dropped, not replaced by a similar one, so ü leaves no u behind.
    EXPECT_EQ(termKey(QString::fromUtf16(u"Zürich 2")), QStringLiteral("zrich2"));
    EXPECT_EQ(termKey(QStringLiteral("--")), QString());
    // The sign becomes an ASCII k when lower-cased, so lower-casing has to come before the ASCII
    // filter; the other order would leave "afka".
    EXPECT_EQ(termKey(QString::fromUtf16(u"\u212Aafka")), QStringLiteral("kafka"));  // Kelvin sign
}

TEST(ExtractTerms, CountsCapitalisedWordsOnlyInsideSentences) {
    const QString resume = QStringLiteral("Built APIs at Acme. Acme uses Kafka.");
    // The default minimum asks for more than one occurrence: Acme stands there twice, Kafka once.
    // With a minimum of 1 below, Kafka joins, while Built still stays out because it opens a
    // sentence.
    EXPECT_EQ(extractTerms(resume), QStringList{QStringLiteral("Acme")});
    EXPECT_EQ(extractTerms(resume, 1),
              (QStringList{QStringLiteral("Acme"), QStringLiteral("Kafka")}));
    // A colon starts a new sentence just like a full stop, so the capital of Docker proves nothing
    // here.
    EXPECT_TRUE(extractTerms(QStringLiteral("Skills: Docker"), 1).isEmpty());
    EXPECT_EQ(extractTerms(QStringLiteral("Led teams. Managed budgets. Led again."), 1),
              QStringList());
    // The, THE and Monday are common words and stay out despite their capitals. Brackets and
    // commas are stripped from K8S and AWS, and the semicolon makes Github a sentence start.
    EXPECT_EQ(extractTerms(QStringLiteral("we ran The Monday THE standup with TensorFlow, AWS "
                                          "(K8S) and macOS; Github"),
                           1),
              (QStringList{QStringLiteral("TensorFlow"), QStringLiteral("AWS"),
                           QStringLiteral("K8S"), QStringLiteral("macOS")}));
}

// Each word once inside a sentence: its shape alone decides whether it is a
// term (the expected term, or none).
TEST(ExtractTerms, TakesCamelCaseNamesAcronymsAndCapitalisedWordsByTheirShape) {
    // Near misses mark the borders. aaA1 has two small letters before its capital and passes, eBay
    // has one and fails. ABC1234 with seven characters passes as an acronym, ABCD1234 with eight
    // does not. AB is enough for an acronym, but Ab is too short for a capitalised word.
    const std::vector<std::pair<const char16_t*, const char16_t*>> table{
        {u"TensorFlow", u"TensorFlow"},
        {u"PostgreSQL", u"PostgreSQL"},
        {u"macOS", u"macOS"},
        {u"aaA1", u"aaA1"},
        {u"AB", u"AB"},
        {u"ABC1234", u"ABC1234"},
        {u"Redis", u"Redis"},
        {u"(Redis),", u"Redis"},
        {u"eBay", nullptr},
        {u"iPhone", nullptr},
        {u"x1Y", nullptr},
        {u"a1A", nullptr},
        {u"1aB", nullptr},
        {u"aB", nullptr},
        {u"Ab", nullptr},
        {u"ABCD1234", nullptr},
        {u"Node.js", nullptr},
        {u"redis", nullptr},
        {u"Z\u00fcrich", nullptr},
        {u"THE", nullptr},
        {u"Wednesday", nullptr},
    };
    for (const auto& [word, term] : table) {
        const QString text = QString::fromUtf16(word);
        SCOPED_TRACE(text.toStdString());
        // The small words around it keep the word away from the sentence start and are never terms
        // themselves; the minimum of 1 lets a single occurrence count.
        EXPECT_EQ(extractTerms(QStringLiteral("we use ") + text + QStringLiteral(" daily"), 1),
                  term ? QStringList{QString::fromUtf16(term)} : QStringList());
    }
}

TEST(BuildGlossary, PutsSkillsFirstAndKeepsTheFirstOfEqualKeys) {
    Profile profile;
    // " Docker " is trimmed and wins over the later "docker", which has the same key. "!!" has an
    // empty key and is dropped.
    profile.skills = {skill(QStringLiteral(" Docker ")), skill(QStringLiteral("docker")),
                      skill(QStringLiteral("!!")), skill(QStringLiteral("Go"))};
    // The resume needs repeated words: Acme occurs twice and is taken, Kafka once and is not.
    // DOCKER also occurs once, and its key is already in use.
    profile.resumeText = QStringLiteral("Built APIs at Acme. Acme uses Kafka and DOCKER.");
    // In stories and notes one occurrence is enough, which brings in Initech, Redis and GraphQL.
    // The result lists skills, resume, stories and notes in that order.
    profile.stories = {{QStringLiteral("1"), QStringLiteral("Outage at Initech"),
                        QStringLiteral("Our Redis fell over"), QString(), QString(), QString()}};
    profile.notes = QStringLiteral("Ask about GraphQL");
    EXPECT_EQ(buildGlossary(profile),
              (QStringList{QStringLiteral("Docker"), QStringLiteral("Go"), QStringLiteral("Acme"),
                           QStringLiteral("Initech"), QStringLiteral("Redis"),
                           QStringLiteral("GraphQL")}));
    EXPECT_TRUE(buildGlossary(Profile()).isEmpty());
}

TEST(BuildGlossary, StopsAt150Terms) {
    Profile profile;
    for (int i = 0; i < 200; ++i) {
        profile.skills.push_back(skill(QStringLiteral("Skill%1").arg(i)));
    }
    const QStringList glossary = buildGlossary(profile);
    ASSERT_EQ(glossary.size(), 150);
    // Of the skills 0 to 199 the first 150 survive, so the cut falls on the later terms.
    EXPECT_EQ(glossary.last(), QStringLiteral("Skill149"));
}

struct Correction {
    const char* terms;  // separated by "|"
    const char* heard;
    const char* corrected;
};

class CorrectTerms : public ::testing::TestWithParam<Correction> {};

// Matching goes by key, so case, blanks and hyphens between parts do not matter: "post gres ql"
// and "post-gres-ql" both join to postgresql. A comma between the parts prevents the join.
TEST_P(CorrectTerms, ReplacesOnlyTheMisheardTerms) {
    const Correction& c = GetParam();
    const QStringList terms = QString::fromUtf8(c.terms).split(u'|');
    EXPECT_EQ(correctTerms(QString::fromUtf8(c.heard), terms), QString::fromUtf8(c.corrected))
        << c.heard;
}

// Long terms tolerate one wrong letter: kubernetis and salesforse differ in one place. Pandas is
// too short for that, so pandass stays, and two-letter terms such as AI are not even corrected in
// case. A plural s is kept, giving APIs and Terraforms. In "git hub and git" the joined GitHub
// goes before the shorter Git. Spacing outside a replaced stretch stays, as the double blank after
// TensorFlow shows.
INSTANTIATE_TEST_SUITE_P(
    Texts, CorrectTerms,
    ::testing::Values(
        Correction{"Kubernetes", "we run kubernetes daily", "we run Kubernetes daily"},
        Correction{"Kubernetes", "on kubernetis, right", "on Kubernetes, right"},
        Correction{"Kubernetes", "Kubernetes stays", "Kubernetes stays"},
        Correction{"Kubernetes", "kube is short", "kube is short"},
        Correction{"PostgreSQL", "we use post gres ql here", "we use PostgreSQL here"},
        Correction{"PostgreSQL", "post-gres-ql", "PostgreSQL"},
        Correction{"PostgreSQL", "post, gres ql", "post, gres ql"},
        Correction{"API", "the apis were slow", "the APIs were slow"},
        Correction{"Pandas", "pandass", "pandass"}, Correction{"AI|Go", "ai and go", "ai and go"},
        // The apostrophe part belongs to the word, so KAFKA's reads as a plural.
        Correction{"TensorFlow|Kafka", "Tensor flow  and KAFKA's lag",
                   "TensorFlow  and Kafkas lag"},
        Correction{"GitHub|Git", "git hub and git", "GitHub and Git"},
        Correction{"Terraform", "terraforms", "Terraforms"},
        Correction{"Salesforce", "sales force", "Salesforce"},
        Correction{"Salesforce", "salesforse", "Salesforce"},
        Correction{"Salesforce", "balesforce", "balesforce"},  // the first letter must match
        Correction{"", "", ""}),
    [](const ::testing::TestParamInfo<Correction>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so the index is
        // used and not the heard text.
        return "text" + std::to_string(info.index);
    });

TEST(EditDistance, CountsInsertionsDeletionsAndSubstitutions) {
    // k becomes s, e becomes i, and g is added at the end: three steps.
    EXPECT_EQ(editDistance(QStringLiteral("kitten"), QStringLiteral("sitting")), 3);
    EXPECT_EQ(editDistance(QString(), QStringLiteral("abc")), 3);
    EXPECT_EQ(editDistance(QStringLiteral("abc"), QStringLiteral("abc")), 0);
    // The fuzzy correction's own test agrees with the distance for every pair.
    const QStringList keys{QStringLiteral("salesforce"),  QStringLiteral("salesforse"),
                           QStringLiteral("salesforc"),   QStringLiteral("saleforce"),
                           QStringLiteral("salesforces"), QStringLiteral("salseforce"),
                           QStringLiteral("xalesforce"),  QStringLiteral("salesforcee")};
    for (const QString& heard : keys) {
        // The heard words are all in small letters and the term has a capital S, so a replacement
        // always changes the text, even for an exact match.
        const bool corrected = correctTerms(heard, {QStringLiteral("Salesforce")}) != heard;
        // For example, salseforce swaps two letters, which counts as 2 and is left alone;
        // xalesforce is at distance 1 but fails on its first letter.
        const bool close =
            editDistance(heard, QStringLiteral("salesforce")) <= 1 && heard[0] == u's';
        EXPECT_EQ(corrected, close) << heard.toStdString();
    }
}

TEST(HotwordsText, KeepsShortAsciiTermsOnePerLine) {
    // Slash, hyphen and underscore turn into blanks and runs of blanks shrink to one, so "CI/CD"
    // and "CI CD" give the same line, written once. Node.js, Go and Zürich are left out.
    EXPECT_EQ(hotwordsText({QStringLiteral("CI/CD"), QStringLiteral("machine-learning"),
                            QStringLiteral("Node.js"), QStringLiteral("Go"),
                            QStringLiteral("snake_case  name"), QStringLiteral("CI CD"),
                            QString::fromUtf16(u"Zürich")}),
              QStringLiteral("CI CD\nmachine learning\nsnake case name\n"));
    // With no term left the text is empty, without a lone line break.
    EXPECT_EQ(hotwordsText({QStringLiteral("Go")}), QString());
    // The longest term that passes has 40 characters.
    EXPECT_EQ(hotwordsText({QString(41, u'a'), QString(40, u'b')}), QString(40, u'b') + u'\n');
}

GlossaryService::ReadProfile fixed(Result<Profile> result) {
    // The coroutine body reaches the result through the lambda object that holds the capture, so
    // that object must exist while the body runs.
    return [result]() -> QCoro::Task<Result<Profile>> { co_return result; };
}

TEST(GlossaryService, BuildsFromTheProfileAndTreatsAFailureAsEmpty) {
    Profile profile;
    profile.skills = {skill(QStringLiteral("Rust"))};
    GlossaryService working(fixed(profile));
    EXPECT_EQ(test::runTask(working.terms()), QStringList{QStringLiteral("Rust")});
    // A storage failure ends as an empty list; callers of terms() get no error to handle.
    GlossaryService failing(fixed(StorageFailure(QStringLiteral("Database error: x"))));
    EXPECT_TRUE(test::runTask(failing.terms()).isEmpty());
}

}  // namespace
}  // namespace tandiq
