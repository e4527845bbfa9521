#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantList>
#include <memory>

class QQmlEngine;
class QJSEngine;

namespace tandiq {

class AppLocalizations;

// The home shell's rules for QML (singleton ShellLogic).
class QmlShellLogic : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ShellLogic)
    QML_SINGLETON

public:
    explicit QmlShellLogic(std::shared_ptr<const AppLocalizations> texts,
                           QObject* parent = nullptr);
    static QmlShellLogic* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    // The entries ({icon, label, path}) for the shell at `location`, by the
    // mode for that location and the held mode (AppModeHolder's value).
    Q_INVOKABLE QVariantList destinations(const QString& location, int heldMode) const;
    Q_INVOKABLE int selectedIndex(const QVariantList& entries, const QString& location) const;
    Q_INVOKABLE QString goTarget(const QVariantList& entries, int index) const;
    Q_INVOKABLE QString displayText(bool signedIn, const QString& name, const QString& email) const;
    Q_INVOKABLE QString avatarLetter(const QString& displayText) const;

private:
    std::shared_ptr<const AppLocalizations> texts_;
};

}  // namespace tandiq
