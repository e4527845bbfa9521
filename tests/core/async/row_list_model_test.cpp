/*
 * Applies one list after another to a RowListModel and checks both the rows shown and the row
 * operations announced on the way. Lists are written as short strings such as "a1 b2", which
 * letterRows turns into rows; LetterListModel turns the model back into such a string and records
 * its signals as text. A case fills the model, forgets those signals, applies the second list and
 * compares everything in expectApplied. The shuffled walk keeps one model over 300 lists instead
 * and compares the shown rows after each.
 */
#include "core/async/row_list_model.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QStringList>

namespace tandiq {
namespace {

// A row "b2": key b, value 2.
struct LetterRow {
    QChar key;
    int value = 0;

    bool operator==(const LetterRow&) const = default;
};

std::vector<LetterRow> letterRows(const char* spec) {
    std::vector<LetterRow> rows;
    // Skipping empty parts makes "" an empty list. Otherwise it would split into one empty word,
    // which has no letter at position 0. "a1 b12" gives the rows {a, 1} and {b, 12}.
    for (const QString& word : QString::fromLatin1(spec).split(u' ', Qt::SkipEmptyParts)) {
        rows.push_back({word.at(0), word.mid(1).toInt()});
    }
    return rows;
}

class LetterListModel : public RowListModel<LetterRow> {
public:
    // Connected before the model has any rows, so the first apply is recorded too, and callers
    // that don't want it call forgetSignals.
    LetterListModel() {
        connect(
            this, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { inserted << range(first, last); });
        connect(this, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int first, int last) { removed << range(first, last); });
        // Qt gives the destination as the row to insert before, counted in the list as it was
        // before the move. Moving the last of three rows to the front is "2>0".
        connect(this, &QAbstractItemModel::rowsMoved, this,
                [this](const QModelIndex&, int first, int, const QModelIndex&, int to) {
                    moved << QStringLiteral("%1>%2").arg(first).arg(to);
                });
        connect(this, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& first, const QModelIndex& last) {
                    changed << range(first.row(), last.row());
                });
        connect(this, &QAbstractItemModel::modelReset, this, [this] { ++resets; });
    }

    QVariant data(const QModelIndex& index, int role) const override {
        const LetterRow* row = rowAt(index);
        // An index without a row gives an invalid QVariant, as does a role other than the display
        // role.
        if (!row || role != Qt::DisplayRole) {
            return {};
        }
        return QString(row->key) + QString::number(row->value);
    }

    void applyKeyed(const char* spec) {
        // The letter alone is the key: b1 followed by b2 is the same row with a changed value,
        // while b1 followed by c1 is one row removed and another inserted.
        applyByKey(letterRows(spec), [](const LetterRow& row) { return row.key; });
    }
    void applyPositional(const char* spec) { applyByPosition(letterRows(spec)); }

    QString shown() const {
        QStringList words;
        for (int row = 0; row < rowCount(); ++row) {
            words << data(index(row), Qt::DisplayRole).toString();
        }
        return words.join(u' ');
    }

    // The reset count is deliberately kept: expectApplied wants it to be 0 over the whole life of
    // the model, the first fill included.
    void forgetSignals() {
        inserted.clear();
        removed.clear();
        moved.clear();
        changed.clear();
    }

    QStringList inserted, removed, moved, changed;
    int resets = 0;

private:
    static QString range(int first, int last) {
        // range(1, 1) gives "1" and range(0, 2) gives "0-2", so one signal for two rows differs
        // from two signals, "0 1".
        return first == last ? QString::number(first)
                             : QStringLiteral("%1-%2").arg(first).arg(last);
    }
};

// One apply from `before` to `after`, with the row operations it took:
// ranges "first-last" (or one row), moves "from>to", in the order announced.
struct ApplyCase {
    const char* name;
    const char* before;
    const char* after;
    const char* inserted;
    const char* removed;
    const char* moved;
    const char* changed;
};

void expectApplied(LetterListModel& model, const ApplyCase& step, const char* after) {
    EXPECT_EQ(model.shown(), QString::fromLatin1(after)) << step.name;
    // Joining keeps the order of the signals, so "4 2 0" and "0 2 4" are different results. No
    // signals at all join to an empty string.
    EXPECT_EQ(model.inserted.join(u' '), QString::fromLatin1(step.inserted)) << step.name;
    EXPECT_EQ(model.removed.join(u' '), QString::fromLatin1(step.removed)) << step.name;
    EXPECT_EQ(model.moved.join(u' '), QString::fromLatin1(step.moved)) << step.name;
    EXPECT_EQ(model.changed.join(u' '), QString::fromLatin1(step.changed)) << step.name;
    EXPECT_EQ(model.resets, 0) << step.name;
}

TEST(RowListModelByKey, FollowsEachListRowByRow) {
    // "all at once" shows the order of work. From a b c d, rows 2 and 0 are removed from the end,
    // so a removal does not shift those still to come, leaving b d. Then d moves 1>0, x is
    // inserted at 1 and y at 3, giving d x b y, and row 0 is announced as changed for d2. In "a
    // repeated key" the first a keeps its row and the second counts as a new one, inserted at 2.
    const ApplyCase cases[] = {
        {"filled", "", "a1 b1 c1", "0-2", "", "", ""},
        {"emptied", "a1 b1 c1", "", "", "0-2", "", ""},
        {"unchanged", "a1 b1", "a1 b1", "", "", "", ""},
        {"one changed", "a1 b1 c1", "a1 b2 c1", "", "", "", "1"},
        {"inserted apart", "b1 d1", "a1 b1 c1 d1 e1", "0 2 4", "", "", ""},
        {"a run inserted", "a1 d1", "a1 b1 c1 d1", "1-2", "", "", ""},
        {"removed apart", "a1 b1 c1 d1 e1", "b1 d1", "", "4 2 0", "", ""},
        {"a run removed", "a1 b1 c1 d1", "a1 d1", "", "1-2", "", ""},
        {"moved to the front", "a1 b1 c1", "c1 a1 b1", "", "", "2>0", ""},
        {"moved and changed", "a1 b1 c1", "c2 a1 b1", "", "", "2>0", "0"},
        {"swapped", "a1 b1", "b1 a1", "", "", "1>0", ""},
        {"all at once", "a1 b1 c1 d1", "d2 x1 b1 y1", "1 3", "2 0", "1>0", "0"},
        {"replaced", "a1 b1", "c1 d1", "0-1", "0-1", "", ""},
        {"a repeated key", "a1 b1", "a1 b1 a2", "2", "", "", ""},
    };
    for (const ApplyCase& step : cases) {
        LetterListModel model;
        model.applyKeyed(step.before);
        // Attached once the first list is in place, it watches the model through the second apply.
        // In Fatal mode an inconsistent signal or index aborts the run instead of being counted as
        // a failure.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.forgetSignals();
        model.applyKeyed(step.after);
        expectApplied(model, step, step.after);
    }
}

TEST(RowListModelByPosition, ChangesCommonRowsAndTheEnd) {
    // A row is compared with whatever stood at the same position. In "cut short", a2 meets a1 and
    // changes row 0, and the two rows left over are removed as "1-2". No case expects a move.
    const ApplyCase cases[] = {
        {"filled", "", "a1 b1", "0-1", "", "", ""},
        {"emptied", "a1 b1", "", "", "0-1", "", ""},
        {"unchanged", "a1 b1", "a1 b1", "", "", "", ""},
        {"appended", "a1", "a1 b1 c1", "1-2", "", "", ""},
        {"last grew", "a1 b1", "a1 b2", "", "", "", "1"},
        {"cut short", "a1 b1 c1", "a2", "", "1-2", "", "0"},
        // Rows without keys: a swap changes both rows in place.
        {"swapped", "a1 b1", "b1 a1", "", "", "", "0 1"},
    };
    for (const ApplyCase& step : cases) {
        LetterListModel model;
        model.applyPositional(step.before);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.forgetSignals();
        model.applyPositional(step.after);
        expectApplied(model, step, step.after);
    }
}

// Every list of a long, shuffled walk is shown exactly, with no row doubled
// or left behind, under the model tester.
TEST(RowListModelByKey, ShowsEveryListOfAShuffledWalk) {
    LetterListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // A fixed seed gives the same walk on each run, so the step named in a failure can be reached
    // again.
    quint32 seed = 7;
    const auto next = [&seed](quint32 bound) {
        // Unsigned arithmetic wraps at 32 bits by definition. The result is taken from the upper
        // half because the low bits of such a generator repeat after short periods.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 16) % bound;
    };
    for (int step = 0; step < 300; ++step) {
        QByteArray letters("abcdefgh");
        // Shuffles from the end, swapping each position with one at or before it, so the letters
        // stay a permutation of the eight.
        for (int at = letters.size() - 1; at > 0; --at) {
            std::swap(letters[at], letters[static_cast<int>(next(static_cast<quint32>(at + 1)))]);
        }
        QStringList words;
        // Takes 0 to 8 letters from the front of the permutation, so no key occurs twice within a
        // list. Values run from 0 to 2, so a letter that stays often keeps its value and often
        // changes it.
        for (int at = 0, count = static_cast<int>(next(9)); at < count; ++at) {
            words << QString(QChar::fromLatin1(letters[at])) + QString::number(next(3));
        }
        // The bytes need a name of their own: the pointer passed to applyKeyed points into them.
        const QByteArray spec = words.join(u' ').toLatin1();
        model.applyKeyed(spec.constData());
        ASSERT_EQ(model.shown(), words.join(u' ')) << "step " << step;
    }
    EXPECT_EQ(model.resets, 0);
}

TEST(RowListModelRows, AnIndexOutsideTheModelHasNoRow) {
    LetterListModel model;
    model.applyKeyed("a1 b2");
    EXPECT_EQ(model.data(model.index(1), Qt::DisplayRole).toString(), QStringLiteral("b2"));
    EXPECT_FALSE(model.data(QModelIndex(), Qt::DisplayRole).isValid());
    // The list is flat, so a row used as a parent has no rows below it.
    EXPECT_EQ(model.rowCount(model.index(0)), 0);
    EXPECT_EQ(model.rows().size(), 2u);
}

}  // namespace
}  // namespace tandiq
