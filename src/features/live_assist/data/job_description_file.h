#pragma once

#include <QString>
#include <memory>

#include <QCoroTask>

#include "core/error/result.h"
#include "core/services/document_parser/document_parser_service.h"

namespace tandiq {

// The text of a job description file (a PDF or UTF-8 text of at most 2 MB),
// trimmed, or the failure the candidate reads.
QCoro::Task<Result<QString>> readJobDescriptionFile(std::shared_ptr<DocumentParserService> parser,
                                                    QString path);

}  // namespace tandiq
