#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QString>
#include <optional>

#include "core/navigation/visit_view_model.h"

namespace tandiq::qml {

// What the screens that start a practice session show alike, as QML sees it:
// the first load, the offered session lengths and the chosen one, the start,
// and each new failure. Each screen hands it its states' share (shareOf) and
// shows the rest itself.
class SessionStartingView : public tandiq::qml::VisitViewModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // The offered session lengths in minutes, and the chosen one.
    Q_PROPERTY(QList<int> sessionLengths READ sessionLengths CONSTANT)
    Q_PROPERTY(int minutes READ minutes NOTIFY startChanged)
    Q_PROPERTY(bool starting READ starting NOTIFY startChanged)
    Q_PROPERTY(bool canStart READ canStart NOTIFY startChanged)

public:
    bool loading() const { return shown_.loading; }
    QList<int> sessionLengths() const;
    int minutes() const { return shown_.minutes; }
    bool starting() const { return shown_.starting; }
    bool canStart() const { return shown_.canStart; }

    Q_INVOKABLE virtual void setMinutes(int minutes) = 0;
    // started follows when a session was started.
    Q_INVOKABLE virtual void start() = 0;

Q_SIGNALS:
    void loadingChanged();
    void startChanged();
    void started(qint64 sessionId, int minutes);

protected:
    // A state's share that this shows.
    struct Share {
        bool loading = true;
        int minutes = 0;
        bool starting = false;
        bool canStart = false;
        std::optional<QString> error;
    };

    template <class State>
    static Share shareOf(const State& state) {
        return Share{
            .loading = state.loading,
            .minutes = state.minutes,
            .starting = state.starting,
            .canStart = state.canStart(),
            .error = state.error,
        };
    }

    SessionStartingView(Share first, QObject* parent);

    // Shows a later state's share: a group's signal when one of its properties
    // changed, then a new error as a message.
    void show(Share now);

private:
    Share shown_;
};

}  // namespace tandiq::qml
