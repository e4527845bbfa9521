/*
 * Compares and averages embeddings by direction, leaving their length out of account. Every case
 * without a usable direction gives 0, zeros or an empty result instead of a division by zero.
 */
#include "core/services/speaker_id/voiceprint_math.h"

#include <cmath>

namespace tandiq {

double cosine(const Embedding& a, const Embedding& b) {
    if (a.empty() || a.size() != b.size()) {
        return 0;
    }
    double dot = 0, squaresA = 0, squaresB = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        dot += static_cast<double>(a[i]) * b[i];
        squaresA += static_cast<double>(a[i]) * a[i];
        squaresB += static_cast<double>(b[i]) * b[i];
    }
    if (squaresA == 0 || squaresB == 0) {
        return 0;
    }
    // For (3, 4) and (6, 8) the dot product is 50 and the squares are 25 and 100, so the result is
    // 50 / 50 = 1 although the lengths differ.
    return dot / std::sqrt(squaresA * squaresB);
}

Embedding normalized(const Embedding& embedding) {
    double squares = 0;
    for (float value : embedding) {
        squares += static_cast<double>(value) * value;
    }
    const double length = std::sqrt(squares);
    Embedding result(embedding.size(), 0.0f);
    if (length == 0) {
        return result;
    }
    for (size_t i = 0; i < embedding.size(); ++i) {
        result[i] = static_cast<float>(embedding[i] / length);
    }
    return result;
}

Embedding averageVoiceprint(const std::vector<Embedding>& embeddings) {
    if (embeddings.empty()) {
        return {};
    }
    Embedding sum(embeddings.front().size(), 0.0f);
    for (const Embedding& embedding : embeddings) {
        // Normalised first so that each embedding weighs the same: (10, 0) and (0, 1) average to
        // about (0.71, 0.71).
        const Embedding unit = normalized(embedding);
        // The first embedding sets the length; extra values of a longer one are ignored and a
        // shorter one adds nothing at the end.
        for (size_t i = 0; i < sum.size() && i < unit.size(); ++i) {
            sum[i] += unit[i];
        }
    }
    return normalized(sum);
}

}  // namespace tandiq
