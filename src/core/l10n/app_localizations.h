#pragma once

#include <QString>
#include <QVariant>

#include "core/l10n/fixed_messages.h"

namespace tandiq {

// The table of every text the screens show: one read-only text per fixed
// message and one operation per message with parameters. English is the only
// language shipped (AppLocalizationsEn); screens reach the table through the
// localisation scope the application root installs.
class AppLocalizations {
public:
    virtual ~AppLocalizations() = default;

    // Canonical name of the table's locale ("en"); plural choice and number
    // grouping use it.
    virtual QString localeName() const = 0;

#define TANDIQ_DECLARE_FIXED_MESSAGE(name, text) virtual QString name() const = 0;
    TANDIQ_FIXED_MESSAGES(TANDIQ_DECLARE_FIXED_MESSAGE)
#undef TANDIQ_DECLARE_FIXED_MESSAGE

    // A database file that cannot be read, named with SQLite's reason; it is
    // left as it was.
    virtual QString appDataFileUnreadable(const QString& file, const QString& reason) const = 0;
    virtual QString authCodeSent(const QString& email) const = 0;
    virtual QString authSignOut(const QString& who) const = 0;
    virtual QString coachCoaching(int done, int total) const = 0;
    virtual QString coachFailed(const QVariant& error) const = 0;
    virtual QString coachLiveReady(const QString& score) const = 0;
    virtual QString coachScore(const QString& score) const = 0;
    virtual QString historyAverage(const QString& average) const = 0;
    virtual QString historyMinutes(int minutes) const = 0;
    virtual QString historyQuestions(int n) const = 0;
    virtual QString historyQuestionNumber(int n) const = 0;
    virtual QString listeningTerms(int n) const = 0;
    virtual QString liveFor(const QString& role, const QString& company) const = 0;
    virtual QString practiceAnswered(int n) const = 0;
    virtual QString practiceHistoryRow(int minutes, int answered, const QString& average) const = 0;
    virtual QString practiceKeyProgressLine(const QString& skill, const QString& score,
                                            int level) const = 0;
    virtual QString practiceLast(const QString& when, const QString& average) const = 0;
    virtual QString practiceLevel(int level) const = 0;
    virtual QString practiceScore(int score) const = 0;
    virtual QString practiceSkillsHeader(int skills, int key) const = 0;
    virtual QString practiceStreak(int days) const = 0;
    virtual QString practiceWeakOpen(int n) const = 0;
    virtual QString prepJdFrom(const QVariant& file) const = 0;
    virtual QString profileResumeLoaded(const QString& file, qint64 characters) const = 0;
    virtual QString profileSkillsCount(int n) const = 0;
    // The router's error page: no route serves the location, or the redirects
    // for it went round in a loop.
    virtual QString routeNotFound(const QString& location) const = 0;
    virtual QString routeRedirectLoop(const QString& location) const = 0;
    virtual QString skillAddAs(const QString& text) const = 0;
    virtual QString skillRemove(const QString& skill) const = 0;
    virtual QString skillRemoved(const QString& name) const = 0;
    virtual QString storyDeleteTitle(const QString& title) const = 0;
    virtual QString topicsLooksLearned(int n) const = 0;
    virtual QString topicsSelected(int n) const = 0;
    virtual QString topicsStats(int score, int attempts) const = 0;
    virtual QString voiceFailed(const QVariant& error) const = 0;
    virtual QString voiceProgress(const QString& speech, const QString& total) const = 0;
    virtual QString voiceReady(const QString& date) const = 0;
};

// The table for texts made outside any screen (the failure texts of state
// holders and repositories). English is the only language the application
// ships, so this is the English table.
const AppLocalizations& appMessages();

}  // namespace tandiq
