#pragma once

#include <QList>
#include <QQuickItem>
#include <QString>

namespace tandiq::testing {

// Items below `item` (visual children, depth first) whose objectName is
// `name`; only the first when `firstOnly`. Header-only so the start-up
// benchmark's measured program can use it without the test libraries.
inline void collectItems(QQuickItem* item, const QString& name, QList<QQuickItem*>& found,
                         bool firstOnly) {
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == name) {
            found.append(child);
            if (firstOnly) {
                return;
            }
        }
        collectItems(child, name, found, firstOnly);
        if (firstOnly && !found.isEmpty()) {
            return;
        }
    }
}

inline QQuickItem* findItem(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> found;
    collectItems(root, name, found, true);
    return found.isEmpty() ? nullptr : found.first();
}

}  // namespace tandiq::testing
