#pragma once

#include <QtQml/qqmlregistration.h>
#include <QDateTime>
#include <QString>
#include <memory>

#include "core/async/cubit_binding.h"
#include "features/practice/presentation/practice_home_cubit.h"
#include "features/practice/presentation/qml_session_starting_view.h"
#include "features/practice/presentation/skill_levels_model.h"

namespace tandiq::qml {

// The practice home as QML sees it (one per visit, from the page's scope):
// the skills, streak, weak points and last session besides what every
// session-starting screen shows, and the home's operations. Outcomes the page
// acts on arrive as signals. Named PracticeHomeView in QML, apart from the
// home's figures (tandiq::PracticeHome).
class PracticeHome : public tandiq::qml::SessionStartingView {
    Q_OBJECT
    QML_NAMED_ELEMENT(PracticeHomeView)
    QML_UNCREATABLE("The practice home page's scope makes it")
    // The technical skills, key skills first.
    Q_PROPERTY(tandiq::SkillLevelsModel* skills READ skills CONSTANT)
    Q_PROPERTY(int skillCount READ skillCount NOTIFY figuresChanged)
    Q_PROPERTY(int keySkillCount READ keySkillCount NOTIFY figuresChanged)
    Q_PROPERTY(int openWeakPoints READ openWeakPoints NOTIFY figuresChanged)
    Q_PROPERTY(int streak READ streak NOTIFY figuresChanged)
    // The newest session: when it started and its average ("7.3", or "—").
    Q_PROPERTY(bool hasLastSession READ hasLastSession NOTIFY lastSessionChanged)
    Q_PROPERTY(QDateTime lastStartedAt READ lastStartedAt NOTIFY lastSessionChanged)
    Q_PROPERTY(QString lastAverage READ lastAverage NOTIFY lastSessionChanged)

public:
    explicit PracticeHome(std::shared_ptr<PracticeHomeCubit> cubit, QObject* parent = nullptr);

    SkillLevelsModel* skills() { return &skills_; }
    int skillCount() const { return static_cast<int>(state().skills.size()); }
    int keySkillCount() const;
    int openWeakPoints() const { return state().openWeakPoints; }
    int streak() const { return state().streak; }
    bool hasLastSession() const { return state().lastSession.has_value(); }
    QDateTime lastStartedAt() const;
    QString lastAverage() const;

    // Reads the page's figures again: a session run on top of the page changed them.
    Q_INVOKABLE void reload();
    void setMinutes(int minutes) override;
    Q_INVOKABLE void toggleKey(const QString& name);
    // keyAdded follows when the skill was added.
    Q_INVOKABLE void addKey(const QString& text);
    void start() override;

Q_SIGNALS:
    void figuresChanged();
    void lastSessionChanged();
    void keyAdded();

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
