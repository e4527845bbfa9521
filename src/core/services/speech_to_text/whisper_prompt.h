#pragma once

#include <QString>
#include <QStringList>

namespace tandiq {

// "Glossary: " and the leading terms joined by ", ", as long as the text so
// far plus the next term stays within 600 characters; empty for no terms.
QString whisperPrompt(const QStringList& terms);

}  // namespace tandiq
