#pragma once

#include "core/services/document_parser/document_parser_service.h"
#include "core/services/document_parser/pdf_text_module.h"

namespace tandiq {

// PDF text through poppler in the PDF text module, each call in a
// short-lived worker thread of its own: the bytes go in, the text (or the
// error) comes back, nothing is shared. The module is loaded by the first
// call's worker.
class PagrixDocumentParserService final : public DocumentParserService {
public:
    explicit PagrixDocumentParserService(QString modulePath = defaultPdfTextModulePath());

    QCoro::Task<QString> pdfText(QByteArray bytes) override;

private:
    QString modulePath_;
};

}  // namespace tandiq
