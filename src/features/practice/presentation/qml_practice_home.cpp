/*
 * Connects the practice home screen to its cubit in both directions. States come in through
 * show(), which updates the skills model, raises the signals of the groups that changed and passes
 * the shared part on to SessionStartingView. Calls from QML go out to the cubit, and their effect
 * on the figures comes back as a later state rather than as a return value.
 */
#include "features/practice/presentation/qml_practice_home.h"

#include <QPointer>
#include <algorithm>
#include <utility>

#include "core/async/detach.h"
#include "core/l10n/number_format.h"
#include "features/practice/domain/practice_rules.h"
#include "features/practice/presentation/start_session_for.h"

namespace tandiq::qml {
namespace {

// The cubit is held by shared_ptr and the view by QPointer, because the page may close while the
// add is awaited: the cubit lives on, and view is then null and gets no signal.
QCoro::Task<> addKeyFor(QPointer<PracticeHome> view, std::shared_ptr<PracticeHomeCubit> cubit,
                        QString text) {
    const bool added = co_await cubit->addKey(std::move(text));
    if (added && view) {
        Q_EMIT view->keyAdded();
    }
}

}  // namespace

// The base is initialised first, so cubit->state() is read before std::move empties the pointer.
PracticeHome::PracticeHome(std::shared_ptr<PracticeHomeCubit> cubit, QObject* parent)
    : SessionStartingView(shareOf(cubit->state()), parent),
      binding_(std::move(cubit), [this](const PracticeHomeState& state) { show(state); }),
      shown_(binding_.state()) {
    skills_.apply(shown_.skills);
}

void PracticeHome::show(const PracticeHomeState& state) {
    const PracticeHomeState before = std::exchange(shown_, state);
    skills_.apply(shown_.skills);
    if (before.skills != shown_.skills || before.openWeakPoints != shown_.openWeakPoints ||
        before.streak != shown_.streak) {
        Q_EMIT figuresChanged();
    }
    if (before.lastSession != shown_.lastSession) {
        Q_EMIT lastSessionChanged();
    }
    SessionStartingView::show(shareOf(shown_));
}

int PracticeHome::keySkillCount() const {
    return static_cast<int>(std::count_if(state().skills.begin(), state().skills.end(),
                                          [](const SkillLevel& skill) { return skill.isKey; }));
}

QDateTime PracticeHome::lastStartedAt() const {
    return state().lastSession ? state().lastSession->startedAt : QDateTime();
}

QString PracticeHome::lastAverage() const {
    return state().lastSession ? averageText(state().lastSession->average) : QString();
}

void PracticeHome::reload() {
    detach(binding_.cubit().load());
}

void PracticeHome::setMinutes(int minutes) {
    binding_.cubit().setMinutes(minutes);
}

void PracticeHome::toggleKey(const QString& name) {
    detach(binding_.cubit().toggleKey(name));
}

void PracticeHome::addKey(const QString& text) {
    detach(addKeyFor(this, binding_.cubitPtr(), text));
}

void PracticeHome::start() {
    detach(startSessionFor(QPointer<PracticeHome>(this), binding_.cubitPtr()));
}

}  // namespace tandiq::qml
