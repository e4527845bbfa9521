/*
 * Feeds noisy synthesised speech through the denoiser in small pushes, as a live stream would, and
 * demands that the result lies nearer to the noise-free speech than the input did. Closeness is a
 * signal-to-noise ratio searched over a range of delays, so that a delay added by the denoiser
 * does not count as noise. The test is skipped when the trained model is not on the machine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "core/services/speech_engine/speech_denoiser.h"
#include "speech_test_files.h"

namespace tandiq {
namespace {

// Signal-to-noise ratio of `heard` against `clean` in decibels, at the lag
// (0 to 1024 samples of delay) where they agree best.
double snrDb(const std::vector<float>& clean, const std::vector<float>& heard) {
    double best = -1e9;
    // Tries 65 delays, 16 samples (1 ms at 16 kHz) apart.
    for (size_t lag = 0; lag <= 1024; lag += 16) {
        double signal = 0, noise = 0;
        for (size_t i = 0; i < clean.size() && i + lag < heard.size(); ++i) {
            const double difference = static_cast<double>(heard[i + lag]) - clean[i];
            signal += static_cast<double>(clean[i]) * clean[i];
            noise += difference * difference;
        }
        best = std::max(best, 10 * std::log10(signal / noise));
    }
    return best;
}

TEST(SpeechDenoiser, BringsNoisySpeechCloserToTheCleanSpeech) {
    if (test::realDenoiserPath().isEmpty()) {
        GTEST_SKIP() << "the trained GTCRN model is not on this machine (../shared/models/gtcrn)";
    }
    const std::vector<float> clean = test::spokenSamples(u"The weather is lovely today."_qs);
    // The fixed seed makes a rerun use the same noise.
    std::mt19937 random(42);
    std::normal_distribution<float> white(0.0f, 0.03f);
    std::vector<float> noisy(clean);
    for (float& sample : noisy) {
        sample += white(random);
    }

    SpeechDenoiser denoiser(test::realDenoiserPath());
    std::vector<float> denoised;
    for (size_t start = 0; start < noisy.size(); start += 160) {  // 10 ms pushes
        const size_t end = std::min(noisy.size(), start + 160);
        const auto out = denoiser.run(
            std::vector<float>(noisy.begin() + long(start), noisy.begin() + long(end)));
        denoised.insert(denoised.end(), out.begin(), out.end());
    }
    // Without the flush, audio still held in the denoiser would be left out of the comparison.
    const auto rest = denoiser.flush();
    denoised.insert(denoised.end(), rest.begin(), rest.end());

    const double before = snrDb(clean, noisy);
    const double after = snrDb(clean, denoised);
    // 3 dB is about half the noise power, as 10 * log10(2) is 3.01.
    EXPECT_GE(after - before, 3.0) << "before " << before << " dB, after " << after << " dB";
    std::printf("SNR %.2f dB -> %.2f dB\n", before, after);
}

}  // namespace
}  // namespace tandiq
