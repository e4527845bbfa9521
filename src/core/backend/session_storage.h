#pragma once

#include <optional>

#include <QCoroTask>
#include <QString>

namespace tandiq {

// Where the backend client keeps its serialised session between runs. The
// client calls initialize() once while it starts, before it asks for a session.
// Reads never fail (nothing readable counts as nothing stored); errors of
// storing or removing reach the client, which goes on without the stored copy.
class SessionStorage {
public:
    virtual ~SessionStorage() = default;
    virtual QCoro::Task<> initialize() = 0;
    virtual QCoro::Task<bool> hasSession() = 0;
    virtual QCoro::Task<std::optional<QString>> readSession() = 0;
    virtual QCoro::Task<> storeSession(QString session) = 0;
    virtual QCoro::Task<> removeSession() = 0;
};

}  // namespace tandiq
