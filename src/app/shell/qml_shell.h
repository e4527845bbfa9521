#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "app/mode/app_mode_cubit.h"
#include "app/shell/navigation_destinations.h"
#include "core/async/cubit_binding.h"
#include "features/auth/presentation/auth_cubit.h"

class QQmlEngine;
class QJSEngine;

namespace tandiq {
class AppLocalizations;
class AppRouter;
}  // namespace tandiq

namespace tandiq::qml {

// The home shell as QML sees it (singleton Shell): the navigation entries of
// the mode for the router's location, which of them is selected, the user
// the shell names, and going to an entry or to the mode picker.
class Shell : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The entries of the mode for the location (the held mode where the
    // location belongs to neither).
    Q_PROPERTY(tandiq::qml::NavigationDestinations* destinations READ destinations CONSTANT)
    // The entry that owns the location.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    // The signed-in user's name, else the address; empty when nobody is.
    Q_PROPERTY(QString displayText READ displayText NOTIFY displayTextChanged)

public:
    Shell(std::shared_ptr<const AppLocalizations> texts, AppRouter* router,
          std::shared_ptr<AppModeCubit> mode, std::shared_ptr<AuthCubit> signIn,
          QObject* parent = nullptr);
    static Shell* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    NavigationDestinations* destinations() { return &destinations_; }
    int selectedIndex() const { return selectedIndex_; }
    QString displayText() const { return displayText_; }

    // Goes to entry `index`, or to the mode picker for an index past the
    // entries ("Switch mode").
    Q_INVOKABLE void go(int index);
    // The avatar's letter for a display text.
    Q_INVOKABLE QString avatarLetter(const QString& displayText) const;

Q_SIGNALS:
    void selectedIndexChanged();
    void displayTextChanged();

private:
    void showLocation();
    void showUser(const AuthState& state);

    std::shared_ptr<const AppLocalizations> texts_;
    QPointer<AppRouter> router_;
    CubitBinding<AppModeCubit> mode_;
    CubitBinding<AuthCubit> signIn_;
    NavigationDestinations destinations_;
    int selectedIndex_ = 0;
    QString displayText_;
};

}  // namespace tandiq::qml
