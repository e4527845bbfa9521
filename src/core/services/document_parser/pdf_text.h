#pragma once

#include <QByteArray>
#include <QString>

namespace tandiq {

// Extracts the text of a whole PDF file on the calling thread. Throws
// DocumentParseException for bytes that are not a readable PDF (damaged,
// encrypted, or no PDF at all).
QString extractPdfText(const QByteArray& bytes);

}  // namespace tandiq
