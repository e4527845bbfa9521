#include "core/services/document_parser/pagrix_document_parser_service.h"

#include <exception>
#include <optional>

#include <QThread>

#include "core/async/shared_completion.h"

namespace tandiq {
namespace {

struct Outcome {
    std::optional<QString> text;
    std::exception_ptr error;
};

}  // namespace

PagrixDocumentParserService::PagrixDocumentParserService(QString modulePath)
    : modulePath_(std::move(modulePath)) {}

QCoro::Task<QString> PagrixDocumentParserService::pdfText(QByteArray bytes) {
    auto outcome = std::make_shared<Outcome>();
    std::unique_ptr<QThread> worker(
        QThread::create([module = modulePath_, bytes = std::move(bytes), outcome] {
            try {
                outcome->text = pdfTextThroughModule(module, bytes);
            } catch (...) {
                outcome->error = std::current_exception();
            }
        }));
    QThread* thread = worker.get();
    // Connected before the start, so the end cannot slip by; the QThread
    // object lives on this thread, so the completion runs here.
    SharedCompletion finished;
    QObject::connect(thread, &QThread::finished, thread,
                     [finished]() mutable { finished.complete(); });
    thread->start();
    co_await finished.wait();
    thread->wait();
    if (outcome->error) {
        std::rethrow_exception(outcome->error);
    }
    co_return *outcome->text;
}

}  // namespace tandiq
