/*
 * Turns REST selects and remote procedure calls into authorised HTTP requests and JSON replies.
 * The constructor checks its collaborators and builds the auth part from the same options, so both
 * use one HTTP client and one clock. rpc goes through restRequest, which first gets a bearer token
 * from the auth part, possibly waiting for a refresh, then sends and sorts the reply into JSON,
 * null or an exception. The object must be owned by a shared_ptr, because its methods call
 * shared_from_this().
 */
#include "core/backend/backend_client.h"

#include <stdexcept>

#include "core/backend/backend_exceptions.h"

namespace tandiq {
namespace {

using nlohmann::ordered_json;

// A missing or null member gives an empty string. A string comes back without quotes and another
// value as its JSON text, so a numeric code 404 becomes "404".
QString field(const ordered_json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null()) {
        return {};
    }
    return QString::fromStdString(found->is_string() ? found->get<std::string>() : found->dump());
}

// Parsing does not throw here: a body that is HTML or empty yields a discarded value, which is no
// object, and the error then carries just the status, as in "Request failed with status 502".
PostgrestException restError(const HttpResponse& response) {
    const ordered_json body = ordered_json::parse(response.body.toStdString(), nullptr, false);
    if (!body.is_object()) {
        return PostgrestException(
            response.status, QStringLiteral("Request failed with status %1").arg(response.status));
    }
    QString message = field(body, "message");
    if (message.isEmpty()) {
        message = QStringLiteral("Request failed with status %1").arg(response.status);
    }
    return PostgrestException(response.status, message, field(body, "code"), field(body, "details"),
                              field(body, "hint"));
}

}  // namespace

std::shared_ptr<BackendClient> BackendClient::create(BackendClientOptions options) {
    return std::shared_ptr<BackendClient>(new BackendClient(std::move(options)));
}

BackendClient::BackendClient(BackendClientOptions options) : options_(std::move(options)) {
    if (!options_.http || !options_.sessionStorage || !options_.preferences || !options_.clock ||
        !options_.sleeper) {
        throw std::invalid_argument(
            "BackendClient needs its HTTP client, session storage, "
            "preferences store, clock and sleeper");
    }
    auth_ = BackendAuth::create(BackendAuthOptions{
        .baseUrl = options_.baseUrl,
        .apiKey = options_.apiKey,
        .storageKey = options_.storageKey,
        .http = options_.http,
        .storage = options_.sessionStorage,
        .preferences = options_.preferences,
        .clock = options_.clock,
        .sleeper = options_.sleeper,
        .autoRefreshToken = options_.autoRefreshToken,
        .requestDeadline = options_.requestDeadline,
    });
}

QCoro::Task<> BackendClient::initialize() {
    // Held in the coroutine's frame, so the client survives the wait even if the caller lets go of
    // its last reference.
    auto self = shared_from_this();
    if (initialized_) {
        throw std::logic_error("The backend client is initialised once");
    }
    co_await auth_->initialize();
    // Set after the wait, so isInitialized() stays false while the session is being restored and
    // also when that throws.
    initialized_ = true;
}

RestSelect BackendClient::select(QString table, QStringList columns) {
    return RestSelect(shared_from_this(), std::move(table), std::move(columns));
}

QCoro::Task<ordered_json> BackendClient::rpc(QString function, ordered_json arguments) {
    // The name is appended to the path as it stands, hence the check before a request is built. As
    // rpc is a coroutine, a rejected argument reaches the caller when the task is awaited.
    requireIdentifier(function, "function");
    if (!arguments.is_object()) {
        throw std::invalid_argument("rpc arguments must be a JSON object");
    }
    co_return co_await restRequest("POST", QStringLiteral("/rest/v1/rpc/") + function,
                                   std::move(arguments));
}

QCoro::Task<ordered_json> BackendClient::restRequest(QByteArray method, QString pathAndQuery,
                                                     ordered_json body) {
    auto self = shared_from_this();
    const QString bearer = co_await auth_->accessTokenForRequest();
    HttpRequest request;
    request.method = method;
    // Strict mode does not repair bad characters, so pathAndQuery must arrive percent-encoded and
    // begin with a slash.
    request.url = QUrl(options_.baseUrl + pathAndQuery, QUrl::StrictMode);
    request.deadline = options_.requestDeadline;
    request.headers = {
        {"apikey", options_.apiKey.toUtf8()},
        {"Authorization", "Bearer " + bearer.toUtf8()},
        {"Accept", "application/json"},
    };
    // Null means no body and no content type; an empty argument object is not null and is sent as
    // {}.
    if (!body.is_null()) {
        request.headers.append(
            qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
        request.body = QByteArray::fromStdString(body.dump());
    }
    const HttpResponse response = co_await options_.http->send(std::move(request));
    if (response.status < 200 || response.status >= 300) {
        throw restError(response);
    }
    // A success without content, such as a 204, becomes JSON null instead of failing to parse
    // below.
    if (response.body.trimmed().isEmpty()) {
        co_return ordered_json();
    }
    ordered_json json = ordered_json::parse(response.body.toStdString(), nullptr, false);
    if (json.is_discarded()) {
        throw PostgrestException(response.status, QStringLiteral("The server's reply is not JSON"));
    }
    co_return json;
}

}  // namespace tandiq
