/*
 * Works out, from plain values and without keeping state, what the home shell shows and where it
 * leads. destinationsFor builds a mode's list; selectedIndex turns a location into a position in
 * it, and goTarget turns a position back into a path. The two agree only when they get the same
 * list. The last two functions choose the text that names the user and cut a text down to its
 * avatar letter.
 */
#include "app/shell/home_shell_logic.h"

#include <QTextBoundaryFinder>

#include "core/l10n/app_localizations.h"

namespace tandiq {

QList<NavigationEntry> destinationsFor(AppMode mode, const AppLocalizations& texts) {
    if (mode == AppMode::live) {
        return {
            {QStringLiteral("soundWave"), texts.navLive(), QStringLiteral("/")},
            {QStringLiteral("history"), texts.navHistory(), QStringLiteral("/history")},
            {QStringLiteral("badge"), texts.navProfile(), QStringLiteral("/profile")},
        };
    }
    return {
        {QStringLiteral("school"), texts.navPractice(), QStringLiteral("/practice")},
        {QStringLiteral("target"), texts.navTopics(), QStringLiteral("/practice/topics")},
        {QStringLiteral("history"), texts.navHistory(), QStringLiteral("/practice/history")},
        {QStringLiteral("badge"), texts.navProfile(), QStringLiteral("/profile")},
    };
}

int selectedIndex(const QList<NavigationEntry>& entries, const QString& location) {
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < entries.size(); ++i) {
        const QString& path = entries[i].path;
        // The added slash keeps "/practice" from owning "/practicex". At "/practice/topics/5" both
        // "/practice" (9 characters) and "/practice/topics" (16) match, and the longer gives index
        // 1.
        const bool matches = path == QStringLiteral("/")
                                 ? location == path
                                 : location == path || location.startsWith(path + QLatin1Char('/'));
        if (matches && path.size() > bestLength) {
            best = i;
            bestLength = path.size();
        }
    }
    return best < 0 ? 0 : best;
}

QString goTarget(const QList<NavigationEntry>& entries, int index) {
    if (index >= 0 && index < entries.size()) {
        return entries[index].path;
    }
    // With the three live entries, index 3 lands here, and so does a negative index.
    return QStringLiteral("/mode");
}

QString displayTextFor(bool signedIn, const QString& name, const QString& email) {
    if (!signedIn) {
        return {};
    }
    return name.isEmpty() ? email : name;
}

QString avatarLetterFor(const QString& displayText) {
    if (displayText.isEmpty()) {
        return QStringLiteral("?");
    }
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, displayText);
    // Cutting at a grapheme boundary keeps a surrogate pair, or a letter with its combining marks,
    // whole.
    const qsizetype end = graphemes.toNextBoundary();
    return displayText.left(end > 0 ? end : displayText.size()).toUpper();
}

}  // namespace tandiq
