#include <gmock/gmock.h>

#include "features/practice/domain/practice_rules.h"
#include "qstring_printer.h"
#include "scripted_random.h"

namespace tandiq::test {
namespace {

using ::testing::ElementsAre;

const QString kSql = QStringLiteral("SQL");
const QString kGo = QStringLiteral("Go");
const QString kRust = QStringLiteral("Rust");

WeakPoint point(qint64 id, QString skill, int timesSeen = 1, bool open = true) {
    return WeakPoint{id, std::move(skill), QStringLiteral("point %1").arg(id), open, timesSeen};
}

MixInputs threeSkills() {
    MixInputs in;
    in.sessionSkills = {kSql, kGo, kRust};
    return in;
}

bool isRevisit(const MixPick& pick) {
    return std::holds_alternative<Revisit>(pick);
}

struct KindCase {
    const char* name;
    int asked;
    int revisits;
    std::vector<double> coin;  // empty: no coin may be tossed
    bool revisit;
};
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class MixKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(MixKindTest, ChoosesTheKindByTheRevisitShare) {
    const KindCase& c = GetParam();
    MixInputs in = threeSkills();
    in.askedCount = c.asked;
    in.revisitCount = c.revisits;
    in.newCount = c.asked - c.revisits;
    in.openPoints = {point(1, kGo)};
    ScriptedRandom random(c.coin, {0});
    EXPECT_EQ(isRevisit(pickNext(in, random)), c.revisit);
    EXPECT_EQ(random.coins, static_cast<int>(c.coin.size()));
}

INSTANTIATE_TEST_SUITE_P(Table, MixKindTest,
                         ::testing::Values(
                             // 5 x 0 + 5 > 0: the first question is decided by the coin.
                             KindCase{"EmptySessionCoinBelowHalfRevisits", 0, 0, {0.49}, true},
                             KindCase{"EmptySessionCoinOfHalfGivesNewTopic", 0, 0, {0.5}, false},
                             // 5 x 1 >= 2 x 2: after a first revisit the second is new, no coin.
                             KindCase{"AfterARevisitFirstComesANewTopic", 1, 1, {}, false},
                             // 5 x 0 + 5 > 2 x 2: still a coin after two new topics.
                             KindCase{"TwoNewTopicsStillTossTheCoin", 2, 0, {0.1}, true},
                             // 5 x 0 + 5 <= 2 x 3: a revisit without a coin.
                             KindCase{"ThreeNewTopicsForceARevisit", 3, 0, {}, true},
                             // 5 x 2 >= 2 x 5 (10 >= 10): new topic.
                             KindCase{"TwoRevisitsInFourGiveANewTopic", 4, 2, {}, false},
                             // 5 x 2 + 5 > 2 x 6 but 10 < 14: coin.
                             KindCase{"TwoRevisitsInSixTossTheCoin", 6, 2, {0.7}, false},
                             // 5 x 2 + 5 <= 2 x 8: revisit.
                             KindCase{"TwoRevisitsInEightForceARevisit", 8, 2, {}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DailyMixTest, WithoutCandidatesEveryQuestionIsANewTopic) {
    MixInputs in = threeSkills();
    in.askedCount = 9;
    in.newCount = 9;
    // Closed, of another skill, or already probed in this session: no candidate.
    in.openPoints = {point(1, kGo, 1, false), point(2, QStringLiteral("Java")), point(3, kSql)};
    in.probedIds = {3};
    ScriptedRandom random({}, {0});
    EXPECT_FALSE(isRevisit(pickNext(in, random)));
    EXPECT_EQ(random.coins, 0);
}

TEST(DailyMixTest, APointProbedInTheSessionIsNeverPickedAgain) {
    MixInputs in = threeSkills();
    in.askedCount = 3;
    in.newCount = 2;
    in.revisitCount = 1;
    in.openPoints = {point(1, kGo, 5), point(2, kSql, 1)};
    in.probedIds = {1};
    // 5 x 1 + 5 <= 2 x 3 is false (10 > 6): coin below one half gives a revisit.
    ScriptedRandom random({0.0}, {0});
    const MixPick pick = pickNext(in, random);
    ASSERT_TRUE(isRevisit(pick));
    EXPECT_EQ(std::get<Revisit>(pick).weakPoint.id, 2);
    EXPECT_THAT(random.bounds, ElementsAre(1));
}

TEST(DailyMixTest, OnlyTheFirstThreeSortedCandidatesCanBeDrawn) {
    MixInputs in = threeSkills();
    in.keySkills = {kRust};
    in.askedCount = 3;
    in.newCount = 3;
    in.levels = {{kRust, 4}};
    // Sorted: the key skill's point first, then times seen descending, then id.
    in.openPoints = {point(7, kSql, 2), point(3, kGo, 2), point(9, kRust, 1), point(1, kSql, 5)};
    std::vector<qint64> drawn;
    for (int index = 0; index < 3; ++index) {
        ScriptedRandom random({}, {index});
        const MixPick pick = pickNext(in, random);
        ASSERT_TRUE(isRevisit(pick));
        drawn.push_back(std::get<Revisit>(pick).weakPoint.id);
        EXPECT_THAT(random.bounds, ElementsAre(3));
        if (index == 0) {
            EXPECT_EQ(std::get<Revisit>(pick).level, 4);
        }
    }
    EXPECT_THAT(drawn, ElementsAre(9, 1, 3));
}

struct PoolCase {
    const char* name;
    std::set<QString> keys;
    int newCount;
    int keyNewCount;
    std::vector<QString> drawable;  // what a draw of 0, 1, ... can give
};
void PrintTo(const PoolCase& c, std::ostream* os) {
    *os << c.name;
}

class MixPoolTest : public ::testing::TestWithParam<PoolCase> {};

TEST_P(MixPoolTest, DrawsFromThePoolTheKeyShareNames) {
    const PoolCase& c = GetParam();
    MixInputs in;
    in.sessionSkills = {kSql, kGo, kRust, QStringLiteral("Kafka")};
    in.keySkills = c.keys;
    in.askedCount = c.newCount;
    in.newCount = c.newCount;
    in.keyNewCount = c.keyNewCount;
    std::vector<QString> got;
    for (std::size_t index = 0; index < c.drawable.size(); ++index) {
        ScriptedRandom random({}, {static_cast<int>(index)});
        const MixPick pick = pickNext(in, random);
        got.push_back(std::get<NewTopic>(pick).skill);
        EXPECT_THAT(random.bounds, ElementsAre(static_cast<int>(c.drawable.size())));
    }
    EXPECT_EQ(got, c.drawable);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MixPoolTest,
    ::testing::Values(
        PoolCase{"NoKeySkillsUseEverySkill", {}, 0, 0, {kSql, kGo, kRust, QStringLiteral("Kafka")}},
        PoolCase{"KeySkillsFirst", {kGo, kRust}, 0, 0, {kGo, kRust}},
        // N = K = 3: 30 >= 28 sends the fourth new question to the other skills.
        PoolCase{"ThreeKeyNewTopicsTurnToTheOthers",
                 {kGo, kRust},
                 3,
                 3,
                 {kSql, QStringLiteral("Kafka")}},
        // N = 4, K = 3: 30 < 35, back to the key skills.
        PoolCase{"ThenBackToTheKeySkills", {kGo, kRust}, 4, 3, {kGo, kRust}},
        // Every session skill is a key skill: the other pool is empty.
        PoolCase{"AllKeySkillsStayInTheKeyPool",
                 {kSql, kGo, kRust, QStringLiteral("Kafka")},
                 3,
                 3,
                 {kSql, kGo, kRust, QStringLiteral("Kafka")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DailyMixTest, NearLeastAskedSkillsOnlyAreDrawn) {
    MixInputs in = threeSkills();
    in.recentCounts = {{kSql, 3}, {kGo, 0}, {kRust, 1}};
    in.levels = {{kRust, 2}};
    for (int index = 0; index < 2; ++index) {
        ScriptedRandom random({}, {index});
        const NewTopic pick = std::get<NewTopic>(pickNext(in, random));
        EXPECT_THAT(random.bounds, ElementsAre(2));
        EXPECT_EQ(pick.skill, index == 0 ? kGo : kRust);
        EXPECT_EQ(pick.level, index == 0 ? 1 : 2);
    }
}

TEST(DailyMixTest, TiesAreBrokenByLevelThenSessionOrder) {
    MixInputs in = threeSkills();
    in.levels = {{kSql, 3}, {kGo, 2}, {kRust, 2}};
    std::vector<QString> order;
    for (int index = 0; index < 3; ++index) {
        ScriptedRandom random({}, {index});
        order.push_back(std::get<NewTopic>(pickNext(in, random)).skill);
    }
    EXPECT_THAT(order, ElementsAre(kGo, kRust, kSql));
}

TEST(DailyMixTest, AFocusSessionDrawsFromItsTopics) {
    MixInputs in;
    in.sessionSkills = {QStringLiteral("Caching"), QStringLiteral("Queues")};
    ScriptedRandom random({}, {1});
    EXPECT_EQ(std::get<NewTopic>(pickNext(in, random)).skill, QStringLiteral("Queues"));
}

// Plays whole sessions with a seeded source and counts what the mix chose.
struct Shares {
    double revisit;
    double keyOfNew;
};

Shares playSessions(int sessions, int questions, std::uint64_t seed) {
    SeededPracticeRandom random(seed);
    int revisits = 0;
    int total = 0;
    int news = 0;
    int keyNews = 0;
    for (int s = 0; s < sessions; ++s) {
        MixInputs in;
        in.sessionSkills = {kSql, kGo, kRust, QStringLiteral("Kafka"), QStringLiteral("Docker")};
        in.keySkills = {kGo, kRust};
        for (int id = 1; id <= questions; ++id) {
            in.openPoints.push_back(point(id, in.sessionSkills[id % 5]));
        }
        for (int q = 0; q < questions; ++q) {
            const MixPick pick = pickNext(in, random);
            ++in.askedCount;
            if (const auto* revisit = std::get_if<Revisit>(&pick)) {
                ++in.revisitCount;
                in.probedIds.insert(revisit->weakPoint.id);
            } else {
                const QString& skill = std::get<NewTopic>(pick).skill;
                ++in.newCount;
                ++in.recentCounts[skill];
                if (in.keySkills.contains(skill)) {
                    ++in.keyNewCount;
                }
            }
        }
        revisits += in.revisitCount;
        total += in.askedCount;
        news += in.newCount;
        keyNews += in.keyNewCount;
    }
    return Shares{double(revisits) / total, double(keyNews) / news};
}

TEST(DailyMixShareTest, RevisitsStayNearTwoInFiveAndKeySkillsNearSevenInTen) {
    // Long sessions, so the share is what the rule settles to (in a short
    // session the first new topics all go to key skills). A fair coin on every
    // question would give 0.5 revisits; key skills drawn like the others, 0.4.
    for (const std::uint64_t seed : {1u, 7u, 42u, 2024u}) {
        const Shares shares = playSessions(30, 200, seed);
        EXPECT_NEAR(shares.revisit, 0.4, 0.01) << "seed " << seed;
        EXPECT_NEAR(shares.keyOfNew, 0.7, 0.01) << "seed " << seed;
    }
}

}  // namespace
}  // namespace tandiq::test
