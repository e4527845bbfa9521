/*
 * Replaces the system clipboard's text with the given string.
 */
#include "features/live_assist/presentation/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tandiq {

void Clipboard::copy(const QString& text) const {
    QGuiApplication::clipboard()->setText(text);
}

}  // namespace tandiq
