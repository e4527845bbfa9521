/*
 * Passes QML calls on to the engine's message table and returns the finished text, with dates as
 * the exception. When QML first needs the singleton, `create` looks up the scope that
 * `LocalizationScope::install` attached to that engine and takes a share of its table, so
 * installation has to come first. The scope is not consulted again, so an object already created
 * does not pick up a table installed later. The message methods add no wording, checks or
 * conversion of their own; the date methods leave `table_` aside and call `formatDate` with a
 * fixed form.
 */
#include "core/l10n/qml_app_localizations.h"

#include <QJSEngine>
#include <QQmlEngine>

#include "core/l10n/date_format.h"
#include "core/l10n/localization_scope.h"

namespace tandiq {

QmlAppLocalizations::QmlAppLocalizations(std::shared_ptr<const AppLocalizations> table,
                                         QObject* parent)
    : QmlFixedMessages(std::move(table), parent) {}

QmlAppLocalizations* QmlAppLocalizations::create(QQmlEngine* qmlEngine, QJSEngine* jsEngine) {
    // `of` takes a reference, so a null engine is tested first; it then ends in the same error as
    // an engine without a scope.
    LocalizationScope* scope = qmlEngine ? LocalizationScope::of(*qmlEngine) : nullptr;
    if (!scope) {
        // `throwError` only records a script exception and does not unwind C++, so the null return
        // below is still needed. `jsEngine` must be valid even when `qmlEngine` is null.
        jsEngine->throwError(QStringLiteral(
            "AppLocalizations used outside a localisation scope: install the message table "
            "before loading screens."));
        return nullptr;
    }
    // Created without a parent because the QML engine takes ownership of the singleton. The
    // by-value parameter copies the shared pointer, so the table survives deletion of the scope.
    return new QmlAppLocalizations(scope->table());
}

QString QmlAppLocalizations::appDataFileUnreadable(const QString& file,
                                                   const QString& reason) const {
    return table_->appDataFileUnreadable(file, reason);
}
QString QmlAppLocalizations::authCodeSent(const QString& email) const {
    return table_->authCodeSent(email);
}
QString QmlAppLocalizations::authSignOut(const QString& who) const {
    return table_->authSignOut(who);
}
// Both arguments are ints, so swapping them would still compile; keep the order the same here, in
// the header and in the table.
QString QmlAppLocalizations::coachCoaching(int done, int total) const {
    return table_->coachCoaching(done, total);
}
// The QVariant goes on unconverted, so the table decides how an error value of whatever type
// reads.
QString QmlAppLocalizations::coachFailed(const QVariant& error) const {
    return table_->coachFailed(error);
}
QString QmlAppLocalizations::coachLiveReady(const QString& score) const {
    return table_->coachLiveReady(score);
}
QString QmlAppLocalizations::coachScore(const QString& score) const {
    return table_->coachScore(score);
}
// The average arrives as text, so rounding and the choice of a placeholder for a missing value
// belong to the caller.
QString QmlAppLocalizations::historyAverage(const QString& average) const {
    return table_->historyAverage(average);
}
QString QmlAppLocalizations::historyMinutes(int minutes) const {
    return table_->historyMinutes(minutes);
}
QString QmlAppLocalizations::historyQuestions(int n) const {
    return table_->historyQuestions(n);
}
QString QmlAppLocalizations::historyQuestionNumber(int n) const {
    return table_->historyQuestionNumber(n);
}
QString QmlAppLocalizations::listeningTerms(int n) const {
    return table_->listeningTerms(n);
}
QString QmlAppLocalizations::liveFor(const QString& role, const QString& company) const {
    return table_->liveFor(role, company);
}
QString QmlAppLocalizations::practiceAnswered(int n) const {
    return table_->practiceAnswered(n);
}
QString QmlAppLocalizations::practiceHistoryRow(int minutes, int answered,
                                                const QString& average) const {
    return table_->practiceHistoryRow(minutes, answered, average);
}
QString QmlAppLocalizations::practiceKeyProgressLine(const QString& skill, const QString& score,
                                                     int level) const {
    return table_->practiceKeyProgressLine(skill, score, level);
}
QString QmlAppLocalizations::practiceLast(const QString& when, const QString& average) const {
    return table_->practiceLast(when, average);
}
QString QmlAppLocalizations::practiceLevel(int level) const {
    return table_->practiceLevel(level);
}
QString QmlAppLocalizations::practiceScore(int score) const {
    return table_->practiceScore(score);
}
QString QmlAppLocalizations::practiceSkillsHeader(int skills, int key) const {
    return table_->practiceSkillsHeader(skills, key);
}
QString QmlAppLocalizations::practiceStreak(int days) const {
    return table_->practiceStreak(days);
}
QString QmlAppLocalizations::practiceWeakOpen(int n) const {
    return table_->practiceWeakOpen(n);
}
// QML's `undefined` arrives as an invalid QVariant and is passed on as such, not turned into an
// empty string here.
QString QmlAppLocalizations::prepJdFrom(const QVariant& file) const {
    return table_->prepJdFrom(file);
}
// The count stays 64-bit all the way; narrowing it to int would corrupt values above
// 2,147,483,647.
QString QmlAppLocalizations::profileResumeLoaded(const QString& file, qint64 characters) const {
    return table_->profileResumeLoaded(file, characters);
}
QString QmlAppLocalizations::profileSkillsCount(int n) const {
    return table_->profileSkillsCount(n);
}
QString QmlAppLocalizations::routeNotFound(const QString& location) const {
    return table_->routeNotFound(location);
}
QString QmlAppLocalizations::routeRedirectLoop(const QString& location) const {
    return table_->routeRedirectLoop(location);
}
QString QmlAppLocalizations::skillAddAs(const QString& text) const {
    return table_->skillAddAs(text);
}
QString QmlAppLocalizations::skillRemove(const QString& skill) const {
    return table_->skillRemove(skill);
}
QString QmlAppLocalizations::skillRemoved(const QString& name) const {
    return table_->skillRemoved(name);
}
QString QmlAppLocalizations::storyDeleteTitle(const QString& title) const {
    return table_->storyDeleteTitle(title);
}
QString QmlAppLocalizations::topicsLooksLearned(int n) const {
    return table_->topicsLooksLearned(n);
}
QString QmlAppLocalizations::topicsSelected(int n) const {
    return table_->topicsSelected(n);
}
QString QmlAppLocalizations::topicsStats(int score, int attempts) const {
    return table_->topicsStats(score, attempts);
}
QString QmlAppLocalizations::voiceFailed(const QVariant& error) const {
    return table_->voiceFailed(error);
}
QString QmlAppLocalizations::voiceProgress(const QString& speech, const QString& total) const {
    return table_->voiceProgress(speech, total);
}
QString QmlAppLocalizations::voiceReady(const QString& date) const {
    return table_->voiceReady(date);
}

// The date methods take the moment itself, unlike `voiceReady`, which takes a date already written
// as text. No locale is passed, so the installed table has no influence on the call.
QString QmlAppLocalizations::dateYMMMd(const QDateTime& moment) const {
    return formatDate(moment, DateForm::yMMMd);
}
QString QmlAppLocalizations::dateYMMMEd(const QDateTime& moment) const {
    return formatDate(moment, DateForm::yMMMEd);
}
QString QmlAppLocalizations::dateYMMMdWithTime(const QDateTime& moment) const {
    return formatDate(moment, DateForm::yMMMdWithTime);
}
QString QmlAppLocalizations::dateYMMMEdWithTime(const QDateTime& moment) const {
    return formatDate(moment, DateForm::yMMMEdWithTime);
}

}  // namespace tandiq
