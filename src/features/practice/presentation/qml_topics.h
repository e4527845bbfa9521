#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QString>
#include <memory>

#include "core/async/cubit_binding.h"
#include "core/navigation/visit_view_model.h"
#include "features/practice/presentation/improve_topics_model.h"
#include "features/practice/presentation/topics_cubit.h"

namespace tandiq::qml {

// The topics to improve as QML sees them (one per visit, from the page's
// scope): the topic tiles with their choice, the session length, and the
// screen's operations. Outcomes the page acts on arrive as signals.
class Topics : public tandiq::qml::VisitViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The topics page's scope makes it")
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(tandiq::ImproveTopicsModel* topics READ topics CONSTANT)
    Q_PROPERTY(int topicCount READ topicCount NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
    Q_PROPERTY(QList<int> sessionLengths READ sessionLengths CONSTANT)
    Q_PROPERTY(int minutes READ minutes NOTIFY changed)
    Q_PROPERTY(bool starting READ starting NOTIFY changed)
    Q_PROPERTY(bool canStart READ canStart NOTIFY changed)

public:
    explicit Topics(std::shared_ptr<TopicsCubit> cubit, QObject* parent = nullptr);

    bool loading() const { return state().loading; }
    ImproveTopicsModel* topics() { return &topics_; }
    int topicCount() const { return static_cast<int>(state().topics.size()); }
    int selectedCount() const { return static_cast<int>(state().selected.size()); }
    QList<int> sessionLengths() const;
    int minutes() const { return state().minutes; }
    bool starting() const { return state().starting; }
    bool canStart() const { return state().canStart(); }

    Q_INVOKABLE void toggle(const QString& name);
    // topicAdded follows when the topic was added.
    Q_INVOKABLE void add(const QString& name);
    // topicRemoved follows when the topic was removed.
    Q_INVOKABLE void remove(const QString& name);
    // Adds a removed topic back (Undo); no topicAdded follows, since the add
    // row's text is not what came back.
    Q_INVOKABLE void restore(const QString& name);
    Q_INVOKABLE void setMinutes(int minutes);
    // started follows when a session was started.
    Q_INVOKABLE void start();

Q_SIGNALS:
    void changed();
    // A new failure to show (a state's error that differs from the one before).
    void failed(const QString& message);
    void topicAdded();
    void topicRemoved(const QString& name);
    void started(qint64 sessionId, int minutes);

private:
    const TopicsState& state() const { return shown_; }
    void show(const TopicsState& state);

    ImproveTopicsModel topics_;
    CubitBinding<TopicsCubit> binding_;
    // The state the properties show: the last one delivered.
    TopicsState shown_;
};

}  // namespace tandiq::qml
