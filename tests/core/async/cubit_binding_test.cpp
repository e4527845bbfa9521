/*
 * Checks the link between a state holder and a QObject adapter, as QML would use it. A change goes
 * to the cubit, the binding hears of the new state through the event loop, and its callback raises
 * the one signal that both properties share. The adapter keeps no copy of the state, and the class
 * is declared in a source file, which is why the generated moc file is included at the end.
 */
#include "core/async/cubit_binding.h"

#include <memory>

#include <gtest/gtest.h>
#include <QObject>
#include <QVariant>

#include "counter_cubit.h"
#include "support/event_loop_helpers.h"
#include "support/run_task.h"

namespace tandiq {
namespace {

using test::CounterCubit;
using test::processPostedEvents;
using test::runTask;

// The shape of the adapters that show a state holder to QML: properties read
// the holder's current state and share one NOTIFY signal raised per state.
class CounterViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    Q_PROPERTY(bool even READ even NOTIFY stateChanged)

public:
    // The callback ignores the state it is given, since the properties read it from the binding.
    // It captures this, which is sound because the binding is a member and goes away with the
    // adapter.
    explicit CounterViewModel(std::shared_ptr<CounterCubit> cubit, QObject* parent = nullptr)
        : QObject(parent),
          binding_(std::move(cubit), [this](const int&) { Q_EMIT stateChanged(); }) {}

    int count() const { return binding_.state(); }
    bool even() const { return binding_.state() % 2 == 0; }

    // Changes only the holder; the notification comes back through the binding like that of any
    // other change.
    Q_INVOKABLE void increment() { binding_.cubit().increment(); }

Q_SIGNALS:
    void stateChanged();

private:
    CubitBinding<CounterCubit> binding_;
};

TEST(CubitBindingTest, PropertiesFollowEachStateWithOneNotification) {
    auto cubit = std::make_shared<CounterCubit>();
    auto viewModel = std::make_unique<CounterViewModel>(cubit);
    int notifications = 0;
    QObject::connect(viewModel.get(), &CounterViewModel::stateChanged, [&] { ++notifications; });
    EXPECT_EQ(viewModel->property("count").toInt(), 0);
    EXPECT_TRUE(viewModel->property("even").toBool());

    viewModel->increment();
    // The signal is raised from the event loop, so the events must be processed before the count
    // is checked.
    processPostedEvents();
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(viewModel->property("count").toInt(), 1);
    EXPECT_FALSE(viewModel->property("even").toBool());

    // Set on the holder directly, to show that the adapter also follows changes it did not start.
    cubit->set(4);
    processPostedEvents();
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(viewModel->property("count").toInt(), 4);

    // Once the adapter is gone, later states reach nobody.
    viewModel.reset();
    // The test's own reference keeps the holder alive after the adapter, so it can still publish a
    // state.
    cubit->set(5);
    processPostedEvents();
    EXPECT_EQ(notifications, 2);
    runTask(cubit->close());
}

}  // namespace
}  // namespace tandiq

#include "cubit_binding_test.moc"
