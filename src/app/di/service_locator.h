#pragma once

// Registrations include the locator from here; it lives with the other
// core building blocks so that features can resolve from it too.
#include "core/di/service_locator.h"
