#pragma once

#include "loopcatch/native/common/result_code.h"

namespace loopcatch {

// Connects to the sound server once and disconnects. libespeak-ng reports
// success even when nothing can play, so speech asks this first. Returns 0
// when the server answered, else its failure code.
ResultCode probeSoundServer();

}  // namespace loopcatch
