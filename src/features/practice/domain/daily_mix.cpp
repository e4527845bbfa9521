/*
 * Picks the subject of the next practice question. pickNext splits the session's skills into key
 * and other pools and gathers the weak points that may be revisited, then chooseRevisit decides
 * between the two kinds of question and one of the pick functions draws the result. The shares are
 * steered by the counts in the inputs, so nothing is remembered between calls, and the random
 * source is the only thing changed.
 */
#include <algorithm>
#include <stdexcept>

#include "features/practice/domain/practice_rules.h"

namespace tandiq {

namespace {

int lookup(const std::map<QString, int>& map, const QString& key, int missing) {
    const auto it = map.find(key);
    return it == map.end() ? missing : it->second;
}

// Compares shares in whole numbers. At or above two fifths, counting the question about to be
// asked, it refuses: 2 revisits of 4 asked gives 10 >= 10. Well below, it insists: 0 of 3 gives 5
// > 6, which is false, so a revisit is certain. In between a coin decides: 1 of 4 gives 10 > 8.
bool chooseRevisit(const MixInputs& in, bool hasCandidates, PracticeRandom& random) {
    const int asked = in.askedCount;
    const int revisits = in.revisitCount;
    if (!hasCandidates || 5 * revisits >= 2 * (asked + 1)) {
        return false;
    }
    if (5 * revisits + 5 > 2 * asked) {
        return random.nextDouble() < 0.5;
    }
    return true;
}

NewTopic pickNewTopic(const MixInputs& in, const QStringList& keyPool, const QStringList& otherPool,
                      PracticeRandom& random) {
    const QStringList* pool = &keyPool;
    if (keyPool.empty()) {
        // The session's skills are never empty here, as pickNext has checked, so sorted.front()
        // below is valid.
        pool = &in.sessionSkills;
    } else if (!otherPool.empty() && 10 * in.keyNewCount >= 7 * (in.newCount + 1)) {
        pool = &otherPool;
    }
    QStringList sorted = *pool;
    // Least asked comes first, then the lower level. The stable sort leaves full ties in session
    // order.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const QString& a, const QString& b) {
        const int countA = lookup(in.recentCounts, a, 0);
        const int countB = lookup(in.recentCounts, b, 0);
        if (countA != countB) {
            return countA < countB;
        }
        return lookup(in.levels, a, 1) < lookup(in.levels, b, 1);
    });
    const int least = lookup(in.recentCounts, sorted.front(), 0);
    // The search relies on the sort by count. Counts 0, 1, 1, 3 stop at the 3 and leave three
    // choices; the first skill always qualifies, so nextInt gets at least 1.
    const auto nearLeast = std::find_if(sorted.begin(), sorted.end(), [&](const QString& skill) {
        return lookup(in.recentCounts, skill, 0) > least + 1;
    });
    const int choices = static_cast<int>(nearLeast - sorted.begin());
    const QString& skill = sorted[random.nextInt(choices)];
    return NewTopic{skill, lookup(in.levels, skill, 1)};
}

// Needs at least one candidate, which holds because chooseRevisit returns false without any.
Revisit pickRevisit(const MixInputs& in, const std::vector<const WeakPoint*>& candidates,
                    const std::set<QString>& keyPool, PracticeRandom& random) {
    // Key-pool skills first, then the most seen, then the oldest; each point's
    // key test is made once, not in every comparison.
    struct Ranked {
        bool key;
        const WeakPoint* point;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(candidates.size());
    for (const WeakPoint* point : candidates) {
        ranked.push_back(Ranked{keyPool.contains(point->skill), point});
    }
    const auto before = [](const Ranked& a, const Ranked& b) {
        if (a.key != b.key) {
            return a.key;
        }
        if (a.point->timesSeen != b.point->timesSeen) {
            return a.point->timesSeen > b.point->timesSeen;
        }
        // The id settles the remaining ties, so a seeded draw does not depend on the input order
        // of points with distinct ids.
        return a.point->id < b.point->id;
    };
    // Only the first three can be drawn.
    const std::size_t choices = std::min<std::size_t>(3, ranked.size());
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(choices),
                      ranked.end(), before);
    const WeakPoint& point = *ranked[random.nextInt(static_cast<int>(choices))].point;
    return Revisit{point, lookup(in.levels, point.skill, 1)};
}

}  // namespace

MixPick pickNext(const MixInputs& in, PracticeRandom& random) {
    if (in.sessionSkills.empty()) {
        throw std::invalid_argument("pickNext needs at least one session skill");
    }
    QStringList keyPool;
    QStringList otherPool;
    for (const QString& skill : in.sessionSkills) {
        (in.keySkills.contains(skill) ? keyPool : otherPool).push_back(skill);
    }
    const std::set<QString> sessionSet(in.sessionSkills.begin(), in.sessionSkills.end());
    // These point into in.openPoints, which outlives the call; the chosen point is copied into the
    // Revisit.
    std::vector<const WeakPoint*> candidates;
    for (const WeakPoint& point : in.openPoints) {
        if (point.open && sessionSet.contains(point.skill) && !in.probedIds.contains(point.id)) {
            candidates.push_back(&point);
        }
    }
    if (chooseRevisit(in, !candidates.empty(), random)) {
        return pickRevisit(in, candidates, {keyPool.begin(), keyPool.end()}, random);
    }
    return pickNewTopic(in, keyPool, otherPool, random);
}

}  // namespace tandiq
