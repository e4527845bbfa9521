#pragma once

#include <QtQml/qqmlregistration.h>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

#include "core/async/cubit_binding.h"
#include "core/navigation/visit_view_model.h"
#include "features/practice/presentation/practice_home_cubit.h"
#include "features/practice/presentation/skill_levels_model.h"

namespace tandiq::qml {

// The practice home as QML sees it (one per visit, from the page's scope):
// the skills, streak, weak points, session length and last session, and the
// home's operations. Outcomes the page acts on arrive as signals.
class PracticeHome : public tandiq::qml::VisitViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The practice home page's scope makes it")
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // The technical skills, key skills first.
    Q_PROPERTY(tandiq::SkillLevelsModel* skills READ skills CONSTANT)
    Q_PROPERTY(int skillCount READ skillCount NOTIFY changed)
    Q_PROPERTY(int keySkillCount READ keySkillCount NOTIFY changed)
    Q_PROPERTY(int openWeakPoints READ openWeakPoints NOTIFY changed)
    Q_PROPERTY(int streak READ streak NOTIFY changed)
    // The offered session lengths in minutes, and the chosen one.
    Q_PROPERTY(QList<int> sessionLengths READ sessionLengths CONSTANT)
    Q_PROPERTY(int minutes READ minutes NOTIFY changed)
    // The newest session: when it started and its average ("7.3", or "—").
    Q_PROPERTY(bool hasLastSession READ hasLastSession NOTIFY changed)
    Q_PROPERTY(QDateTime lastStartedAt READ lastStartedAt NOTIFY changed)
    Q_PROPERTY(QString lastAverage READ lastAverage NOTIFY changed)
    Q_PROPERTY(bool starting READ starting NOTIFY changed)
    Q_PROPERTY(bool canStart READ canStart NOTIFY changed)

public:
    explicit PracticeHome(std::shared_ptr<PracticeHomeCubit> cubit, QObject* parent = nullptr);

    bool loading() const { return state().loading; }
    SkillLevelsModel* skills() { return &skills_; }
    int skillCount() const { return static_cast<int>(state().skills.size()); }
    int keySkillCount() const;
    int openWeakPoints() const { return state().openWeakPoints; }
    int streak() const { return state().streak; }
    QList<int> sessionLengths() const;
    int minutes() const { return state().minutes; }
    bool hasLastSession() const { return state().lastSession.has_value(); }
    QDateTime lastStartedAt() const;
    QString lastAverage() const;
    bool starting() const { return state().starting; }
    bool canStart() const { return state().canStart(); }

    // Reads the page's figures again: a session run on top of the page changed them.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void setMinutes(int minutes);
    Q_INVOKABLE void toggleKey(const QString& name);
    // keyAdded follows when the skill was added.
    Q_INVOKABLE void addKey(const QString& text);
    // started follows when a session was started.
    Q_INVOKABLE void start();

Q_SIGNALS:
    void changed();
    // A new failure to show (a state's error that differs from the one before).
    void failed(const QString& message);
    void keyAdded();
    void started(qint64 sessionId, int minutes);

private:
    const PracticeHomeState& state() const { return shown_; }
    void show(const PracticeHomeState& state);

    SkillLevelsModel skills_;
    CubitBinding<PracticeHomeCubit> binding_;
    // The state the properties show: the last one delivered, so QML sees
    // every state in turn and each new error once.
    PracticeHomeState shown_;
};

}  // namespace tandiq::qml
