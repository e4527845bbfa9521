#pragma once

#include <QLibrary>
#include <QString>

#include "engine/channel/app_entry_c_api.h"

namespace tandiq::host {

// The application library and its one entry function. The library stays loaded for the rest
// of the process: the application's objects and threads live in it.
class AppLibrary {
public:
    // <folder of the executable>/data/libapp.so (data/app.dll on Windows).
    static QString defaultPath();

    // Loads the library at `path` and resolves TandiqAppMain. On failure returns false and
    // errorString() says why.
    bool load(const QString& path);

    TandiqAppMainFunction entry() const { return entry_; }
    const QString& errorString() const { return error_; }

private:
    QLibrary library_;
    TandiqAppMainFunction entry_ = nullptr;
    QString error_;
};

}  // namespace tandiq::host
