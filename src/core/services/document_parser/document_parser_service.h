#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

namespace tandiq {

// The text of PDF documents (résumés, job descriptions).
class DocumentParserService {
public:
    virtual ~DocumentParserService() = default;
    // One line per text line of the document (its words trimmed, empty ones
    // dropped, the rest joined by one space), the lines joined by "\n". Any
    // failure throws DocumentParseException with the failure's text.
    virtual QCoro::Task<QString> pdfText(QByteArray bytes) = 0;
};

}  // namespace tandiq
