#pragma once

namespace tandiq {

class DatabaseSession;

// What a session does with a file when it opens it: first `verify`, before
// anything is written to the file (a refusal leaves the file untouched), then,
// once the journal is set up, `migrate`.
class DatabaseOpenHandler {
public:
    virtual ~DatabaseOpenHandler() = default;
    virtual void verify(DatabaseSession& session) const = 0;
    virtual void migrate(DatabaseSession& session) const = 0;
};

}  // namespace tandiq
