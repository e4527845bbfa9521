/*
 * Locates the PDF text module beside the program, loads it and calls its entry function. A failed
 * load, a missing function and an unreadable PDF all become DocumentParseException, so a caller
 * can handle them alike.
 */
#include "core/services/document_parser/pdf_text_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include "core/error/exceptions.h"
#include "core/services/document_parser/pdf_text_module_api.h"

namespace tandiq {

QString defaultPdfTextModulePath() {
    // Built from the program's own folder, so the working directory at the start does not matter.
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("data/tandiq_pdf_text"));
}

QString pdfTextThroughModule(const QString& modulePath, const QByteArray& bytes) {
    // A loaded library stays loaded for the process; loading it again only
    // finds it.
    QLibrary module(modulePath);
    if (!module.load()) {
        throw DocumentParseException(
            QStringLiteral("The PDF reader cannot be loaded: %1").arg(module.errorString()));
    }
    // The cast checks nothing: the exported function must have exactly this signature, or the call
    // below is undefined.
    const auto read = reinterpret_cast<TandiqPdfTextFunction>(module.resolve(kPdfTextEntryName));
    if (read == nullptr) {
        throw DocumentParseException(QStringLiteral("The PDF reader %1 has no function %2")
                                         .arg(modulePath, QString::fromLatin1(kPdfTextEntryName)));
    }
    QString result;
    if (!read(&bytes, &result)) {
        throw DocumentParseException(result);
    }
    return result;
}

}  // namespace tandiq
