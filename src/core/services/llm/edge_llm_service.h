#pragma once

#include <memory>

#include <QUrl>
#include <nlohmann/json.hpp>

#include "core/backend/backend_client.h"
#include "core/backend/http_client.h"
#include "core/config/app_config.h"
#include "core/services/llm/llm_service.h"

namespace tandiq {

// LlmService over the backend's AI endpoint "/functions/v1/ai-answer".
// Stateless: the session, and with it the access token, belongs to the
// backend client.
class EdgeLlmService final : public LlmService,
                             public std::enable_shared_from_this<EdgeLlmService> {
public:
    EdgeLlmService(const AppConfig& config, std::shared_ptr<BackendClient> backend,
                   std::shared_ptr<HttpClient> http);

    QCoro::Task<> warmUp() override;
    Stream<QString> answer(QString question, QString context) override;
    QCoro::Task<QString> practice(QString task, QString context) override;
    Stream<QString> summarize(QString context) override;
    QCoro::Task<QString> extractResumeSkills(QString text) override;
    QCoro::Task<QString> transcribeAudio(QByteArray wavBytes, QString prompt = QString()) override;

    const QUrl& endpoint() const { return endpoint_; }

private:
    struct StreamRun;

    Stream<QString> streamed(nlohmann::ordered_json body);
    static QCoro::Task<> runStream(std::shared_ptr<EdgeLlmService> self,
                                   std::shared_ptr<StreamRun> run, nlohmann::ordered_json body);
    // Posts `body` and forwards the reply's pieces into the run's stream;
    // throws a refusal, a broken connection or a malformed event.
    QCoro::Task<> streamInto(StreamRun& run, nlohmann::ordered_json body);
    static QCoro::Task<> forwardPieces(StreamRun& run, HttpBodyStream& reply);
    QCoro::Task<QString> joined(nlohmann::ordered_json body);
    // The request's headers with the current access token (refreshed first
    // when expired); LlmException 401 when nobody, or an anonymous user, is
    // signed in.
    QCoro::Task<HttpHeaders> headers(bool withBody);

    QUrl endpoint_;
    QString apiKey_;
    std::shared_ptr<BackendClient> backend_;
    std::shared_ptr<HttpClient> http_;
};

}  // namespace tandiq
