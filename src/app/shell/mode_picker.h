#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <memory>

#include <QCoroTask>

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

    // `mode` is an AppModeHolder value (Live or Practice).
    Q_INVOKABLE void pick(int mode);

private:
    static QCoro::Task<> pickAfterStep(std::shared_ptr<bool> alive,
                                       std::shared_ptr<AppModeCubit> modes, AppRouter* router,
                                       int mode);
    bool resolve();

    std::shared_ptr<AppModeCubit> mode_;
    AppRouter* router_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tandiq
