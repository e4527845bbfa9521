#pragma once

// The profile feature's value is the shared one.
#include "core/profile/profile.h"
