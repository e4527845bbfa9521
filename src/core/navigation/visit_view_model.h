#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <optional>

#include <QCoroTask>

namespace tandiq::qml {

// The view model of one page visit, which its page takes over (VisitPage.qml
// does it for every page with a holder). The router closes the visit and
// drops its scope as soon as the page starts to fade out; owned by the page,
// the view model lasts as long as the page reads it, and the page goes on
// showing what it had until it is gone.
// Derive from it by its full name, tandiq::qml::VisitViewModel: Qt 6.4's QML
// type registrar finds a base class of another module only by that name.
class VisitViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A page's holder makes the view model of each visit")

public:
    using QObject::QObject;

    // Makes `page` the owner: the view model is deleted with it. A message
    // held for the page is sent once the page's own handlers are in place.
    Q_INVOKABLE void stayWith(QObject* page);

    // Stops what the view model follows besides its cubit, when the visit
    // closes (nothing by default). The page may delete the view model
    // before the task ends: past its first wait, the task uses nothing of it.
    virtual QCoro::Task<> closeVisit() { co_return; }

Q_SIGNALS:
    // A message for the page's message bar (a failure, a confirmation).
    void messageShown(const QString& text);

protected:
    // Sends `text` to the page. The visit starts before its page is made (a
    // frame later in the program), and a first read may end in between: a
    // message sent while nothing listens, before the page took the view
    // model over, is held (the latest one) and sent when it does, so a
    // failure is never said to nobody.
    void showMessage(const QString& text);

private:
    bool taken_ = false;
    std::optional<QString> held_;
};

}  // namespace tandiq::qml
