#pragma once

#include "core/services/document_parser/document_parser_service.h"

namespace tandiq {

// PDF text through poppler, each call in a short-lived worker thread of its
// own: the bytes go in, the text (or the error) comes back, nothing is shared.
class PagrixDocumentParserService final : public DocumentParserService {
public:
    QCoro::Task<QString> pdfText(QByteArray bytes) override;
};

}  // namespace tandiq
