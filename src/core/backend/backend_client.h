#pragma once

#include <chrono>
#include <memory>

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

#include "core/backend/backend_auth.h"
#include "core/backend/rest_select.h"

namespace tandiq {

struct BackendClientOptions {
    QString baseUrl;  // no trailing slash
    QString apiKey;
    std::shared_ptr<SessionStorage> sessionStorage;
    QString storageKey;  // names the PKCE code verifier in the preferences store
    std::shared_ptr<PreferencesStore> preferences;
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<Sleeper> sleeper;
    bool autoRefreshToken = true;
    // Longest one request may take from sending to the end of its reply.
    std::chrono::milliseconds requestDeadline = std::chrono::seconds(60);
};

// Our client of the hosted backend's public HTTP API: auth, REST selects and
// remote procedure calls. One per process, initialised by the start-up
// sequence before anything uses it.
class BackendClient : public std::enable_shared_from_this<BackendClient> {
public:
    static std::shared_ptr<BackendClient> create(BackendClientOptions options);

    // Prepares the session storage, restores a stored session and starts its
    // refresh (not awaited). Call once.
    QCoro::Task<> initialize();
    bool isInitialized() const { return initialized_; }

    BackendAuth& auth() { return *auth_; }
    const QString& baseUrl() const { return options_.baseUrl; }
    const QString& apiKey() const { return options_.apiKey; }
    const std::shared_ptr<HttpClient>& http() const { return options_.http; }

    RestSelect select(QString table, QStringList columns);

    // POST /rest/v1/rpc/<function> with the argument object as the body; the
    // function's JSON answer (null for a function that returns nothing).
    QCoro::Task<nlohmann::ordered_json> rpc(QString function, nlohmann::ordered_json arguments);

    // One authorised REST request; error replies throw PostgrestException.
    QCoro::Task<nlohmann::ordered_json> restRequest(QByteArray method, QString pathAndQuery,
                                                    nlohmann::ordered_json body);

private:
    explicit BackendClient(BackendClientOptions options);

    BackendClientOptions options_;
    std::shared_ptr<BackendAuth> auth_;
    bool initialized_ = false;
};

}  // namespace tandiq
