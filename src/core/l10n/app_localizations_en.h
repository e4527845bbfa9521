/*
 * Declares the concrete English table behind the AppLocalizations interface. Fixed messages get
 * their bodies here by expanding the same list that declares them in the base, so a new entry in
 * that list needs no edit in this class. A message with parameters needs an override here and a
 * body in the source file; without the override the class stays abstract and cannot be created.
 */
#pragma once

#include "core/l10n/app_localizations.h"

namespace tandiq {

// The English message table.
class AppLocalizationsEn final : public AppLocalizations {
public:
    // The default serves appMessages, which creates its table without arguments. Being explicit,
    // it keeps a plain QString from turning into a table unnoticed.
    explicit AppLocalizationsEn(QString localeName = QStringLiteral("en"));

    QString localeName() const override { return localeName_; }

// Each entry becomes one override returning its text. The text must be a string literal, because
// QStringLiteral builds the string data at compile time, and override makes the compiler reject a
// name the base does not declare.
#define TANDIQ_DEFINE_FIXED_MESSAGE(name, text) \
    QString name() const override {             \
        return QStringLiteral(text);            \
    }
    TANDIQ_FIXED_MESSAGES(TANDIQ_DEFINE_FIXED_MESSAGE)
#undef TANDIQ_DEFINE_FIXED_MESSAGE

    QString appDataFileUnreadable(const QString& file, const QString& reason) const override;
    QString authCodeSent(const QString& email) const override;
    QString authSignOut(const QString& who) const override;
    QString coachCoaching(int done, int total) const override;
    QString coachFailed(const QVariant& error) const override;
    QString coachLiveReady(const QString& score) const override;
    QString coachScore(const QString& score) const override;
    QString historyAverage(const QString& average) const override;
    QString historyMinutes(int minutes) const override;
    QString historyQuestions(int n) const override;
    QString historyQuestionNumber(int n) const override;
    QString listeningTerms(int n) const override;
    QString liveFor(const QString& role, const QString& company) const override;
    QString practiceAnswered(int n) const override;
    QString practiceHistoryRow(int minutes, int answered, const QString& average) const override;
    QString practiceKeyProgressLine(const QString& skill, const QString& score,
                                    int level) const override;
    QString practiceLast(const QString& when, const QString& average) const override;
    QString practiceLevel(int level) const override;
    QString practiceScore(int score) const override;
    QString practiceSkillsHeader(int skills, int key) const override;
    QString practiceStreak(int days) const override;
    QString practiceWeakOpen(int n) const override;
    QString prepJdFrom(const QVariant& file) const override;
    // The count is qint64, as in the base; a different parameter type would no longer override it.
    QString profileResumeLoaded(const QString& file, qint64 characters) const override;
    QString profileSkillsCount(int n) const override;
    QString routeNotFound(const QString& location) const override;
    QString routeRedirectLoop(const QString& location) const override;
    QString skillAddAs(const QString& text) const override;
    QString skillRemove(const QString& skill) const override;
    QString skillRemoved(const QString& name) const override;
    QString storyDeleteTitle(const QString& title) const override;
    QString topicsLooksLearned(int n) const override;
    QString topicsSelected(int n) const override;
    QString topicsStats(int score, int attempts) const override;
    QString voiceFailed(const QVariant& error) const override;
    QString voiceProgress(const QString& speech, const QString& total) const override;
    QString voiceReady(const QString& date) const override;

private:
    // Set once by the constructor and only read afterwards, which suits a table shared through
    // const references and pointers.
    QString localeName_;
};

}  // namespace tandiq
