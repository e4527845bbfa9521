/*
 * Feeds the states published by the live holder into the two list models and watches the row
 * signals that a view would get. The world plays the outside: it hears lines and replies to
 * answers, the holder turns them into states, and the fixture's listener applies each state to
 * both models. The tests count signals as well as reading rows, because a model that reset itself
 * would show the right data and still disturb the view. Some steps need processPostedEvents before
 * the rows can be checked.
 */
#include "features/practice/qstring_printer.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "features/live_assist/presentation/answer_cards_model.h"
#include "features/live_assist/presentation/transcript_lines_model.h"
#include "live_world.h"

namespace tandiq::test {
namespace {

// The holder's lists as the screen's models, fed every state the holder
// publishes, each checked by the item model tester.
class LiveListModelsTest : public ::testing::Test {
protected:
    // The models know nothing of the holder: this listener is their only source, and it passes
    // whole lists. Finding out which rows changed is the work of apply.
    void SetUp() override {
        states = world.cubit->stream().listen([this](const LiveAssistState& state) {
            cards.apply(state.items);
            lines.apply(state.transcript);
        });
    }
    // The listener writes to the models through this fixture, so it is cancelled before any member
    // is destroyed.
    void TearDown() override { runTask(states.cancel()); }

    QStringList column(const QAbstractListModel& model, int role) const {
        QStringList values;
        for (int row = 0; row < model.rowCount(); ++row) {
            values.push_back(model.index(row).data(role).toString());
        }
        return values;
    }

    // The order of these members matters. Each tester points at a model declared above it, and
    // members are destroyed in reverse, so the subscription and the testers go before the models
    // they use.
    LiveWorld world;
    AnswerCardsModel cards;
    TranscriptLinesModel lines;
    QAbstractItemModelTester cardsTester{&cards,
                                         QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester linesTester{&lines,
                                         QAbstractItemModelTester::FailureReportingMode::Fatal};
    Subscription states;
};

TEST_F(LiveListModelsTest, AStreamedPieceChangesOnlyItsCardsRow) {
    world.listening();
    world.hear(QStringLiteral("What is Kafka?"), 0, 1);
    world.cubit->answer(QStringLiteral("Clicked"));
    processPostedEvents();
    // The newest card is on top. The Kafka question was asked first, so it has moved to row 1, but
    // it is still request 0 for the replies below.
    ASSERT_EQ(column(cards, AnswerCardsModel::QuestionRole),
              (QStringList{"Clicked", "What is Kafka?"}));

    // The spies start only now, after both cards exist, so they count nothing but the effects of
    // the streamed answer.
    QSignalSpy changed(&cards, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&cards, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&cards, &QAbstractItemModel::modelReset);
    world.reply(0, QStringLiteral("A log"));
    world.reply(0, QStringLiteral(" of events"));
    world.finish(0);
    // Two pieces and the finish make three changes, each on row 1. The first argument of the
    // signal is the top left index, which gives the row.
    ASSERT_EQ(changed.size(), 3);
    for (const QList<QVariant>& signal : changed) {
        EXPECT_EQ(signal.at(0).value<QModelIndex>().row(), 1);
    }
    EXPECT_EQ(inserted.size(), 0);
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(cards.index(1).data(AnswerCardsModel::AnswerRole).toString(),
              QStringLiteral("A log of events"));
    EXPECT_EQ(cards.index(1).data(AnswerCardsModel::StatusRole).toString(), QStringLiteral("done"));

    // Stopping empties both lists, and the cards must do so by removing rows: the reset count
    // stays at 0.
    runTask(world.cubit->stop());
    processPostedEvents();
    EXPECT_EQ(cards.rowCount(), 0);
    EXPECT_EQ(lines.rowCount(), 0);
    EXPECT_EQ(reset.size(), 0);
}

TEST_F(LiveListModelsTest, TranscriptRowsAreAppendedMergedAndDroppedFromTheTop) {
    world.listening();
    QSignalSpy inserted(&lines, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&lines, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&lines, &QAbstractItemModel::dataChanged);
    // The second line starts half a second after the first ends and has the same speaker, so it
    // joins the first row: one insert, one change.
    world.hear(QStringLiteral("I was reading your resume"), 0, 2);
    world.hear(QStringLiteral("what did you build?"), 2.5, 3);
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(column(lines, TranscriptLinesModel::LineRole),
              QStringList{"interviewer: I was reading your resume what did you build?"});

    for (int line = 0; line < 200; ++line) {
        world.hear(QStringLiteral("line %1").arg(line), 100 + line * 10, 101 + line * 10,
                   SpeakerLabel::you);
    }
    EXPECT_EQ(lines.rowCount(), 200);
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(lines.index(0).data(TranscriptLinesModel::TextRole).toString(),
              QStringLiteral("line 0"));
    EXPECT_EQ(lines.index(199).data(TranscriptLinesModel::SpeakerRole).toString(),
              QStringLiteral("you"));
}

}  // namespace
}  // namespace tandiq::test
