/*
 * Holds the practice flag in memory; each change is stored before it is broadcast, even when the
 * value stays the same.
 */
#include "app/startup/account_controls.h"

namespace tandiq {

MemoryModeControl::MemoryModeControl() : states_(StreamController<bool>::broadcast()) {}

void MemoryModeControl::clear() {
    practice_ = false;
    states_.add(false);
}

void MemoryModeControl::setPractice(bool practice) {
    practice_ = practice;
    states_.add(practice);
}

}  // namespace tandiq
