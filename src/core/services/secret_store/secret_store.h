#pragma once

#include <optional>

#include <QCoroTask>
#include <QString>

namespace tandiq {

// Small texts kept protected on disk, one per key. read never fails: a
// missing, unreadable, damaged or foreign secret reads as none. write and
// remove pass their errors on.
class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};

}  // namespace tandiq
