#pragma once

#include <QCoroTask>
#include <QString>

#include "core/error/result.h"
#include "core/services/document_parser/document_parser_service.h"

namespace tandiq {

// The largest résumé file taken: 10 MiB.
inline constexpr qint64 kResumeMaxBytes = 10 * 1024 * 1024;

// The trimmed text of the résumé PDF at `path`, or the failure the candidate
// reads: not a ".pdf" path (any letter case), a file that cannot be read, one
// over 10 MiB, a PDF the parser refuses, or one without text.
QCoro::Task<Result<QString>> readResumeText(std::shared_ptr<DocumentParserService> parser,
                                            QString path);

}  // namespace tandiq
