#pragma once

#include <QStringList>
#include <QtGlobal>

namespace tandiq::testing {

// Collects every warning (and worse) the program logs while it lives, such as
// the QML engine's binding errors, and still passes them on to the previous
// handler so a failing test shows them. One at a time: the handler is global.
class LoggedWarnings {
public:
    LoggedWarnings() {
        collected().clear();
        previous() = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
                if (type != QtDebugMsg && type != QtInfoMsg) {
                    collected() << message;
                }
                if (previous()) {
                    previous()(type, context, message);
                }
            });
    }
    ~LoggedWarnings() { qInstallMessageHandler(previous()); }
    LoggedWarnings(const LoggedWarnings&) = delete;
    LoggedWarnings& operator=(const LoggedWarnings&) = delete;

    QStringList messages() const { return collected(); }

private:
    static QStringList& collected() {
        static QStringList list;
        return list;
    }
    static QtMessageHandler& previous() {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
};

}  // namespace tandiq::testing
