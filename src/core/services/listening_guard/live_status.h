#pragma once

namespace tandiq {

// Live assist's listening status: what its screen shows and what the
// coaching queue stands aside for (while listening starts or runs).
enum class LiveStatus { idle, starting, listening, failure };

}  // namespace tandiq
