#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <memory>

#include <QCoroTask>

#include "app/mode/qml_app_mode.h"

namespace tandiq {

class AppModeCubit;
class AppRouter;

// What the mode picker page does when a tile is picked: wait for the router's
// step, then, if the page is still shown, set the mode and go to the mode's
// home. A picker that goes away meanwhile sets nothing and goes nowhere.
class ModePicker : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ModePicker(QObject* parent = nullptr);
    ModePicker(std::shared_ptr<AppModeCubit> mode, AppRouter* router, QObject* parent = nullptr);
    ~ModePicker() override;

    Q_INVOKABLE void pick(tandiq::qml::AppMode::Value mode);

private:
    static QCoro::Task<> pickAfterStep(std::shared_ptr<bool> alive,
                                       std::shared_ptr<AppModeCubit> modes, AppRouter* router,
                                       qml::AppMode::Value mode);
    bool resolve();

    std::shared_ptr<AppModeCubit> mode_;
    AppRouter* router_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tandiq
