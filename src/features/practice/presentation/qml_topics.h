#pragma once

#include <QtQml/qqmlregistration.h>
#include <QString>
#include <memory>

#include "core/async/cubit_binding.h"
#include "features/practice/presentation/improve_topics_model.h"
#include "features/practice/presentation/qml_session_starting_view.h"
#include "features/practice/presentation/topics_cubit.h"

namespace tandiq::qml {

// The topics to improve as QML sees them (one per visit, from the page's
// scope): the topic tiles with their choice besides what every
// session-starting screen shows, and the screen's operations. Outcomes the
// page acts on arrive as signals.
class Topics : public tandiq::qml::SessionStartingView {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The topics page's scope makes it")
    Q_PROPERTY(tandiq::ImproveTopicsModel* topics READ topics CONSTANT)
    Q_PROPERTY(int topicCount READ topicCount NOTIFY topicsChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY topicsChanged)

public:
    explicit Topics(std::shared_ptr<TopicsCubit> cubit, QObject* parent = nullptr);

    ImproveTopicsModel* topics() { return &topics_; }
    int topicCount() const { return static_cast<int>(state().topics.size()); }
    int selectedCount() const { return static_cast<int>(state().selected.size()); }

    Q_INVOKABLE void toggle(const QString& name);
    // topicAdded follows when the topic was added.
    Q_INVOKABLE void add(const QString& name);
    // topicRemoved follows when the topic was removed.
    Q_INVOKABLE void remove(const QString& name);
    // Adds a removed topic back (Undo); no topicAdded follows, since the add
    // row's text is not what came back.
    Q_INVOKABLE void restore(const QString& name);
    void setMinutes(int minutes) override;
    void start() override;

Q_SIGNALS:
    void topicsChanged();
    void topicAdded();
    void topicRemoved(const QString& name);

private:
    const TopicsState& state() const { return shown_; }
    void show(const TopicsState& state);

    ImproveTopicsModel topics_;
    CubitBinding<TopicsCubit> binding_;
    // The state the properties show: the last one delivered.
    TopicsState shown_;
};

}  // namespace tandiq::qml
