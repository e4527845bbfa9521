#pragma once

namespace tandiq {

// The working mode the user picks after signing in, in this order: live
// assist (the mode picker calls it "Mock Interview") and practice.
enum class AppMode { live, practice };

}  // namespace tandiq
