#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <memory>

#include "core/async/cubit_binding.h"
#include "core/navigation/visit_view_model.h"
#include "features/history/presentation/history_cubit.h"
#include "features/history/presentation/session_list_model.h"

namespace tandiq::qml {

// The history list's holder as its page sees it: whether the list is still
// loading, the list itself and the message of a failure.
class History : public tandiq::qml::VisitViewModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(HistoryView)
    QML_UNCREATABLE("Each visit of the history page makes its own")
    // The first load is under way.
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    // The last failure's message; empty without one.
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    // One row per session, newest first.
    Q_PROPERTY(tandiq::SessionListModel* sessions READ sessions CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)

public:
    History(std::shared_ptr<HistoryCubit> cubit, std::shared_ptr<const AppLocalizations> texts,
            QObject* parent = nullptr);

    bool loading() const { return shown_.loading; }
    QString error() const { return shown_.error.value_or(QString()); }
    SessionListModel* sessions() { return &sessions_; }
    int count() const { return sessions_.rowCount(); }

    // Deletes the session after the user confirmed it.
    Q_INVOKABLE void deleteSession(qint64 id);

Q_SIGNALS:
    void stateChanged();

private:
    void show(const HistoryState& state);

    SessionListModel sessions_;
    CubitBinding<HistoryCubit> binding_;
    // The state the properties show: the last one delivered.
    HistoryState shown_;
};

}  // namespace tandiq::qml
