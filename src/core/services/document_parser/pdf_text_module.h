#pragma once

#include <QByteArray>
#include <QString>

namespace tandiq {

// The PDF text module's file, without its platform prefix and suffix:
// data/tandiq_pdf_text beside the program, where the application library is.
QString defaultPdfTextModulePath();

// Reads the text of a whole PDF through the module at `modulePath` (loaded on
// the first call, then kept), on the calling thread. Throws
// DocumentParseException when the module cannot be loaded or the bytes are
// not a readable PDF.
QString pdfTextThroughModule(const QString& modulePath, const QByteArray& bytes);

}  // namespace tandiq
