/*
 * Checks that the navigation list model updates itself with the fewest row signals when it is
 * given a new list. One model is taken through a series of lists, while signal spies record which
 * rows were changed, inserted or removed.
 */
#include "app/shell/navigation_destinations.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace tandiq {
namespace {

using qml::NavigationDestinations;

const NavigationEntry kHome{"soundWave", "Live", "/"};
const NavigationEntry kHistory{"history", "History", "/history"};
const NavigationEntry kProfile{"badge", "Profile", "/profile"};
const NavigationEntry kTopics{"target", "Topics", "/practice/topics"};

// Reads the rows back through the model's roles, the way a view does, so the comparison covers
// data() as well as the stored list.
QList<NavigationEntry> rowsOf(const NavigationDestinations& model) {
    QList<NavigationEntry> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex at = model.index(row);
        rows.append({model.data(at, NavigationDestinations::IconNameRole).toString(),
                     model.data(at, NavigationDestinations::LabelRole).toString(),
                     model.data(at, NavigationDestinations::PathRole).toString()});
    }
    return rows;
}

TEST(NavigationDestinations, RolesAreNamedAsTheNavigationItemsProperties) {
    NavigationDestinations model;
    const QHash<int, QByteArray> roles = model.roleNames();
    EXPECT_EQ(roles.value(NavigationDestinations::IconNameRole), "iconName");
    EXPECT_EQ(roles.value(NavigationDestinations::LabelRole), "label");
    EXPECT_EQ(roles.value(NavigationDestinations::PathRole), "path");
}

// A new list changes only the rows that differ: each step says which rows
// change, arrive or leave.
TEST(NavigationDestinations, ANewListChangesOnlyTheRowsThatDiffer) {
    NavigationDestinations model;
    // Watches the model during the whole test and aborts on a breach of the item model rules, such
    // as a row count that does not match the signals.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // Each step starts from the rows of the one before, so their order matters. For "shorter and
    // one differs", four rows become two: rows 0 and 1 hold other entries and are changed in
    // place, and the removal starts at row 2.
    const struct {
        const char* step;
        QList<NavigationEntry> entries;
        QList<int> changedRows;
        int insertedFrom;  // -1: none
        int removedFrom;   // -1: none
    } steps[] = {
        {"first list", {kHome, kHistory, kProfile}, {}, 0, -1},
        {"same list", {kHome, kHistory, kProfile}, {}, -1, -1},
        {"one row differs", {kHome, kTopics, kProfile}, {1}, -1, -1},
        {"longer", {kHome, kTopics, kProfile, kHistory}, {}, 3, -1},
        {"shorter and one differs", {kTopics, kHistory}, {0, 1}, -1, 2},
        {"empty", {}, {}, -1, 0},
    };
    for (const auto& s : steps) {
        changed.clear();
        inserted.clear();
        removed.clear();
        model.setEntries(s.entries);
        EXPECT_EQ(rowsOf(model), s.entries) << s.step;
        QList<int> changedRows;
        // One signal may cover a range of rows, so it is spread into single row numbers; how the
        // model groups its signals then makes no difference.
        for (const QList<QVariant>& signal : changed) {
            const auto from = signal[0].value<QModelIndex>();
            const auto to = signal[1].value<QModelIndex>();
            for (int row = from.row(); row <= to.row(); ++row) {
                changedRows.append(row);
            }
        }
        EXPECT_EQ(changedRows, s.changedRows) << s.step;
        // The arguments are parent, first and last, so index 1 is the first row affected.
        EXPECT_EQ(inserted.isEmpty() ? -1 : inserted[0][1].toInt(), s.insertedFrom) << s.step;
        EXPECT_EQ(removed.isEmpty() ? -1 : removed[0][1].toInt(), s.removedFrom) << s.step;
    }
    EXPECT_TRUE(reset.isEmpty()) << "never reset: the items of rows that stay are kept";
}

}  // namespace
}  // namespace tandiq
