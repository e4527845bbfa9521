/*
 * Builds the English messages that carry parameters by joining fixed wording to the caller's
 * values. Text arguments go in unchanged, so scores, averages and dates must arrive already
 * formatted. Plain integers pass through number, and counts whose wording changes with the amount
 * go through choosePlural. The table holds no state but its locale name, and appMessages shares
 * one instance for texts made outside a screen.
 */
#include "core/l10n/app_localizations_en.h"

#include "core/l10n/number_format.h"
#include "core/l10n/plural.h"

namespace tandiq {
namespace {

// Plain digits with no grouping, whatever the system locale: 12000 gives "12000". A message that
// needs grouped digits calls formatGroupedInteger instead.
QString number(long long n) {
    return QString::number(n);
}

}  // namespace

const AppLocalizations& appMessages() {
    // Built on the first call, with thread-safe initialisation, and kept until the program exits,
    // so callers may hold the reference. It uses the default locale name "en".
    static const AppLocalizationsEn table;
    return table;
}

// The name is stored without a check; the delegate passes in a code it has already reduced to
// "en".
AppLocalizationsEn::AppLocalizationsEn(QString localeName) : localeName_(std::move(localeName)) {}

QString AppLocalizationsEn::appDataFileUnreadable(const QString& file,
                                                  const QString& reason) const {
    // Joined with + and not with arg, so a "%1" inside the file name or the reason stays as
    // literal text.
    return QStringLiteral("The data file ") + file + QStringLiteral(" cannot be read (") + reason +
           QStringLiteral("). It has been left as it is.");
}

QString AppLocalizationsEn::authCodeSent(const QString& email) const {
    return QStringLiteral("Enter the code we emailed to ") + email + QStringLiteral(".");
}

QString AppLocalizationsEn::authSignOut(const QString& who) const {
    return QStringLiteral("Sign out (") + who + QStringLiteral(")");
}

QString AppLocalizationsEn::coachCoaching(int done, int total) const {
    // One arg call replaces both markers in a single pass: done 2 and total 5 give "Reviewing your
    // answers (2 of 5)…".
    return QStringLiteral("Reviewing your answers (%1 of %2)…").arg(number(done), number(total));
}

QString AppLocalizationsEn::coachFailed(const QVariant& error) const {
    // QVariant::toString gives an empty string for a value it cannot convert, and the message then
    // ends after the colon.
    return QStringLiteral("The review stopped: ") + error.toString();
}

QString AppLocalizationsEn::coachLiveReady(const QString& score) const {
    return QStringLiteral("Review ready: ") + score + QStringLiteral("/10");
}

QString AppLocalizationsEn::coachScore(const QString& score) const {
    return QStringLiteral("Session score ") + score + QStringLiteral("/10");
}

QString AppLocalizationsEn::historyAverage(const QString& average) const {
    return QStringLiteral("average ") + average + QStringLiteral("/10");
}

QString AppLocalizationsEn::historyMinutes(int minutes) const {
    return number(minutes) + QStringLiteral(" min");
}

QString AppLocalizationsEn::historyQuestions(int n) const {
    // The texts stand in the order zero, one, other. All three are built before the choice, so the
    // last one formats n even when another is picked; 3 gives "3 questions".
    return choosePlural(n, {QStringLiteral("No questions"), QStringLiteral("1 question"),
                            number(n) + QStringLiteral(" questions")});
}

QString AppLocalizationsEn::historyQuestionNumber(int n) const {
    return number(n) + QStringLiteral(". Question");
}

QString AppLocalizationsEn::listeningTerms(int n) const {
    return QStringLiteral("Words the app listens for (") + number(n) + QStringLiteral(")");
}

QString AppLocalizationsEn::liveFor(const QString& role, const QString& company) const {
    return role + QStringLiteral(" at ") + company;
}

QString AppLocalizationsEn::practiceAnswered(int n) const {
    return number(n) + QStringLiteral(" answered");
}

QString AppLocalizationsEn::practiceHistoryRow(int minutes, int answered,
                                               const QString& average) const {
    // Minutes 30, answered 8 and average "7.5" give "30 min · 8 answered · average 7.5/10". The
    // scale is added here, so the average must come without it.
    return number(minutes) + QStringLiteral(" min · ") + number(answered) +
           QStringLiteral(" answered · average ") + average + QStringLiteral("/10");
}

QString AppLocalizationsEn::practiceKeyProgressLine(const QString& skill, const QString& score,
                                                    int level) const {
    // The score is text and gets "/10" here, while the level is a bare number: "Kubernetes", "7"
    // and 3 give "Kubernetes: 7/10 today, level 3".
    return skill + QStringLiteral(": ") + score + QStringLiteral("/10 today, level ") +
           number(level);
}

QString AppLocalizationsEn::practiceLast(const QString& when, const QString& average) const {
    return QStringLiteral("Last session: ") + when + QStringLiteral(", average ") + average +
           QStringLiteral("/10");
}

QString AppLocalizationsEn::practiceLevel(int level) const {
    return QStringLiteral("L") + number(level);
}

QString AppLocalizationsEn::practiceScore(int score) const {
    return number(score) + QStringLiteral("/10");
}

QString AppLocalizationsEn::practiceSkillsHeader(int skills, int key) const {
    // The total stands in the brackets and the key skills follow: 12 and 3 give "Technical skills
    // (12) · 3 key".
    return QStringLiteral("Technical skills (") + number(skills) + QStringLiteral(") · ") +
           number(key) + QStringLiteral(" key");
}

QString AppLocalizationsEn::practiceStreak(int days) const {
    // "day" stays singular in the last form because it is part of a compound: 5 gives "5-day
    // streak".
    return choosePlural(days, {QStringLiteral("No streak yet"), QStringLiteral("1-day streak"),
                               number(days) + QStringLiteral("-day streak")});
}

QString AppLocalizationsEn::practiceWeakOpen(int n) const {
    return choosePlural(
        n, {QStringLiteral("No open weak points"), QStringLiteral("1 weak point to revisit"),
            number(n) + QStringLiteral(" weak points to revisit")});
}

QString AppLocalizationsEn::prepJdFrom(const QVariant& file) const {
    return QStringLiteral("From ") + file.toString();
}

QString AppLocalizationsEn::profileResumeLoaded(const QString& file, qint64 characters) const {
    // The one message here that reads localeName_, which sets how the digits are grouped. The
    // count is a qint64 and is handed on without narrowing.
    return file + QStringLiteral(" · ") + formatGroupedInteger(characters, localeName_) +
           QStringLiteral(" characters");
}

QString AppLocalizationsEn::profileSkillsCount(int n) const {
    // std::nullopt means that zero has no wording of its own here, unlike the messages that open
    // with a "No …" text.
    return choosePlural(
        n, {std::nullopt, QStringLiteral("1 skill"), number(n) + QStringLiteral(" skills")});
}

QString AppLocalizationsEn::routeNotFound(const QString& location) const {
    return QStringLiteral("No page at ") + location;
}

QString AppLocalizationsEn::routeRedirectLoop(const QString& location) const {
    return QStringLiteral("Too many redirects at ") + location;
}

QString AppLocalizationsEn::skillAddAs(const QString& text) const {
    return QStringLiteral("Add \"") + text + QStringLiteral("\" as");
}

QString AppLocalizationsEn::skillRemove(const QString& skill) const {
    return QStringLiteral("Remove ") + skill + QStringLiteral("; answers will not use it");
}

QString AppLocalizationsEn::skillRemoved(const QString& name) const {
    return QStringLiteral("Removed ") + name;
}

QString AppLocalizationsEn::storyDeleteTitle(const QString& title) const {
    return QStringLiteral("Delete \"") + title + QStringLiteral("\"?");
}

QString AppLocalizationsEn::topicsLooksLearned(int n) const {
    return QStringLiteral("Looks learned: ") + number(n) +
           QStringLiteral(" strong answers in a row. Remove it if you feel ready.");
}

QString AppLocalizationsEn::topicsSelected(int n) const {
    return choosePlural(n,
                        {std::nullopt, QStringLiteral("1 topic selected"),
                         number(n) + QStringLiteral(" topics selected: questions will mix them")});
}

QString AppLocalizationsEn::topicsStats(int score, int attempts) const {
    // Only the attempts choose a plural form; the score is always a plain number out of ten. Score
    // 7 with 1 attempt gives "Latest 7/10 · 1 attempt".
    return QStringLiteral("Latest ") + number(score) + QStringLiteral("/10 · ") +
           choosePlural(attempts, {std::nullopt, QStringLiteral("1 attempt"),
                                   number(attempts) + QStringLiteral(" attempts")});
}

QString AppLocalizationsEn::voiceFailed(const QVariant& error) const {
    return QStringLiteral("Could not record: ") + error.toString();
}

QString AppLocalizationsEn::voiceProgress(const QString& speech, const QString& total) const {
    // Both values are seconds already formatted as text, clear speech first and total second; the
    // unit is added here.
    return speech + QStringLiteral(" s of clear speech · ") + total + QStringLiteral(" s");
}

QString AppLocalizationsEn::voiceReady(const QString& date) const {
    return QStringLiteral("Voice profile saved on ") + date + QStringLiteral(".");
}

}  // namespace tandiq
