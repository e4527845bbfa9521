#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace tandiq::light_state {
Q_NAMESPACE
QML_NAMED_ELEMENT(LightState)

// The states of the on-air status light, in this order.
enum Value { Off, Warming, OnAir, Fault };
Q_ENUM_NS(Value)

}  // namespace tandiq::light_state
