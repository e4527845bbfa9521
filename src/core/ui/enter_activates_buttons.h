#pragma once

#include <QObject>

namespace tandiq {

// Lets Return and keypad Enter do on a focused button (any control built on
// the toolkit's abstract button: buttons, tiles, navigation items, check
// boxes) what Space does there: press it, and click it on release. The
// toolkit's buttons answer Space only.
class EnterActivatesButtons : public QObject {
    Q_OBJECT

public:
    // Installs the one filter of the process on the application (once).
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

}  // namespace tandiq
