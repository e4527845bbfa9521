#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "app/mode/app_mode.h"

namespace tandiq {

class AppLocalizations;

// One entry of the home shell's navigation.
struct NavigationEntry {
    QString icon;  // a name of the visual kit's icons
    QString label;
    QString path;

    bool operator==(const NavigationEntry&) const = default;
};

// The entries of a mode, in order.
QList<NavigationEntry> destinationsFor(AppMode mode, const AppLocalizations& texts);

// The entry that owns `location`: "/" owns only itself, any other entry its
// path and every location below it; the longest path wins, the first of two
// equally long ones stays, and 0 when none matches.
int selectedIndex(const QList<NavigationEntry>& entries, const QString& location);

// Where the go action leads for `index`: the entry's path, or the mode
// picker for an index past the entries ("Switch mode").
QString goTarget(const QList<NavigationEntry>& entries, int index);

// The user's name when not empty, else the e-mail address; empty when nobody
// is signed in.
QString displayTextFor(bool signedIn, const QString& name, const QString& email);

// The first user-perceived character of `displayText` in upper case, or "?"
// for an empty text.
QString avatarLetterFor(const QString& displayText);

}  // namespace tandiq
