/*
 * Exports PDF text extraction as one C entry point, whose out parameter carries the text on true
 * and the parse failure's message on false.
 */
#include <QtGlobal>

#include "core/error/exceptions.h"
#include "core/services/document_parser/pdf_text.h"
#include "core/services/document_parser/pdf_text_module_api.h"

extern "C" Q_DECL_EXPORT bool TandiqPdfText(const QByteArray* bytes, QString* result) {
    try {
        *result = tandiq::extractPdfText(*bytes);
        return true;
    } catch (const tandiq::DocumentParseException& failure) {
        *result = failure.message();
        return false;
    }
}
