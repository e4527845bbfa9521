#pragma once

#include <vector>

namespace tandiq {

using Embedding = std::vector<float>;

// 0 for an empty A, different lengths or a zero vector; otherwise the cosine
// of the angle between A and B, summed in double precision.
double cosine(const Embedding& a, const Embedding& b);

// The embedding divided by its length; zeros for a zero vector.
Embedding normalized(const Embedding& embedding);

// The normalised sum of the normalised embeddings; empty for none.
Embedding averageVoiceprint(const std::vector<Embedding>& embeddings);

}  // namespace tandiq
