#pragma once

#include <QtQml/qqmlregistration.h>
#include <QDateTime>
#include <QObject>
#include <memory>

#include "core/l10n/app_localizations.h"
#include "core/l10n/qml_fixed_messages.h"

class QQmlEngine;
class QJSEngine;

namespace tandiq {

// The message table as QML sees it: every fixed message is a constant
// property of its name (generated from the table), every parameterised
// message an invokable of its name. (The base is named in full: Qt 6.4's type
// registrar finds a base class by its qualified name only.)
class QmlAppLocalizations : public tandiq::QmlFixedMessages {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppLocalizations)
    QML_SINGLETON

public:
    explicit QmlAppLocalizations(std::shared_ptr<const AppLocalizations> table,
                                 QObject* parent = nullptr);

    // Resolves the table of the engine's localisation scope; an engine
    // without one is a programming error, reported to QML at once.
    static QmlAppLocalizations* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    Q_INVOKABLE QString appDataFileUnreadable(const QString& file, const QString& reason) const;
    Q_INVOKABLE QString authCodeSent(const QString& email) const;
    Q_INVOKABLE QString authSignOut(const QString& who) const;
    Q_INVOKABLE QString coachCoaching(int done, int total) const;
    Q_INVOKABLE QString coachFailed(const QVariant& error) const;
    Q_INVOKABLE QString coachLiveReady(const QString& score) const;
    Q_INVOKABLE QString coachScore(const QString& score) const;
    Q_INVOKABLE QString historyAverage(const QString& average) const;
    Q_INVOKABLE QString historyMinutes(int minutes) const;
    Q_INVOKABLE QString historyQuestions(int n) const;
    Q_INVOKABLE QString historyQuestionNumber(int n) const;
    Q_INVOKABLE QString listeningTerms(int n) const;
    Q_INVOKABLE QString liveFor(const QString& role, const QString& company) const;
    Q_INVOKABLE QString practiceAnswered(int n) const;
    Q_INVOKABLE QString practiceHistoryRow(int minutes, int answered, const QString& average) const;
    Q_INVOKABLE QString practiceKeyProgressLine(const QString& skill, const QString& score,
                                                int level) const;
    Q_INVOKABLE QString practiceLast(const QString& when, const QString& average) const;
    Q_INVOKABLE QString practiceLevel(int level) const;
    Q_INVOKABLE QString practiceScore(int score) const;
    Q_INVOKABLE QString practiceSkillsHeader(int skills, int key) const;
    Q_INVOKABLE QString practiceStreak(int days) const;
    Q_INVOKABLE QString practiceWeakOpen(int n) const;
    Q_INVOKABLE QString prepJdFrom(const QVariant& file) const;
    Q_INVOKABLE QString profileResumeLoaded(const QString& file, qint64 characters) const;
    Q_INVOKABLE QString profileSkillsCount(int n) const;
    Q_INVOKABLE QString routeNotFound(const QString& location) const;
    Q_INVOKABLE QString routeRedirectLoop(const QString& location) const;
    Q_INVOKABLE QString skillAddAs(const QString& text) const;
    Q_INVOKABLE QString skillRemove(const QString& skill) const;
    Q_INVOKABLE QString skillRemoved(const QString& name) const;
    Q_INVOKABLE QString storyDeleteTitle(const QString& title) const;
    Q_INVOKABLE QString topicsLooksLearned(int n) const;
    Q_INVOKABLE QString topicsSelected(int n) const;
    Q_INVOKABLE QString topicsStats(int score, int attempts) const;
    Q_INVOKABLE QString voiceFailed(const QVariant& error) const;
    Q_INVOKABLE QString voiceProgress(const QString& speech, const QString& total) const;
    Q_INVOKABLE QString voiceReady(const QString& date) const;

    // Date texts of the screens ("Mar 7, 2025", "Fri, Mar 7, 2025", each
    // optionally followed by " 2:05 PM").
    Q_INVOKABLE QString dateYMMMd(const QDateTime& moment) const;
    Q_INVOKABLE QString dateYMMMEd(const QDateTime& moment) const;
    Q_INVOKABLE QString dateYMMMdWithTime(const QDateTime& moment) const;
    Q_INVOKABLE QString dateYMMMEdWithTime(const QDateTime& moment) const;
};

}  // namespace tandiq
