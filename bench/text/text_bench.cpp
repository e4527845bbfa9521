// Per-line costs of the listening text services: the question detector and
// the glossary correction of a transcript line (µs per line), and the
// glossary build of a full profile.
#include <benchmark/benchmark.h>

#include "core/glossary/glossary.h"
#include "core/services/question_detector/question_detector_service.h"

namespace {

using namespace tandiq;

// A mix of questions and statements, some with product names split or misspelled, so the per-line
// figures average over different kinds of line.
const QStringList kLines{
    QStringLiteral("Okay so um well what do you think about event sourcing in practice"),
    QStringLiteral("I worked on the billing platform for three years and we moved it to kafka"),
    QStringLiteral("Compare post gres ql and mongo db for a write heavy workload"),
    QStringLiteral("we deployed on kubernetis with terra form and git hub actions every day"),
    QStringLiteral("Thanks, that was great. Next one. Design a rate limiter for our public api"),
    QStringLiteral("so like the the the thing is we had a lot of outages last year honestly"),
};

// The seven real names are the ones kLines holds in lower case, split or misspelled, so the
// corrections have something to find.
QStringList glossaryOf150() {
    QStringList terms{QStringLiteral("PostgreSQL"), QStringLiteral("MongoDB"),
                      QStringLiteral("Kubernetes"), QStringLiteral("Terraform"),
                      QStringLiteral("GitHub"),     QStringLiteral("Kafka"),
                      QStringLiteral("API")};
    // Filler continues from the seven names, so the first is Techname7 and the list stops at
    // kMaxGlossaryTerms entries.
    for (int i = terms.size(); i < kMaxGlossaryTerms; ++i) {
        terms.append(QStringLiteral("Techname%1").arg(i));
    }
    return terms;
}

void BM_IsQuestionPerLine(benchmark::State& state) {
    const QuestionDetectorService detector;
    qsizetype line = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(detector.isQuestion(kLines[line]));
        // Wraps around the six lines: after index 5, (5 + 1) % 6 gives 0.
        line = (line + 1) % kLines.size();
    }
    // One iteration handles one line, so the items per second are lines per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IsQuestionPerLine)->Unit(benchmark::kMicrosecond);

void BM_CorrectTermsPerLine(benchmark::State& state) {
    // Built outside the loop, so the figure leaves out making the list but holds whatever
    // correctTerms does with it on each call.
    const QStringList terms = glossaryOf150();
    qsizetype line = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(correctTerms(kLines[line], terms));
        line = (line + 1) % kLines.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CorrectTermsPerLine)->Unit(benchmark::kMicrosecond);

// The same with the term map built once, as a transcription stream can.
void BM_GlossaryCorrectorPerLine(benchmark::State& state) {
    // Constructed before the timing starts; the gap to BM_CorrectTermsPerLine shows what keeping
    // the corrector saves per line.
    const GlossaryCorrector corrector(glossaryOf150());
    qsizetype line = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(corrector.correct(kLines[line]));
        line = (line + 1) % kLines.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GlossaryCorrectorPerLine)->Unit(benchmark::kMicrosecond);

void BM_BuildGlossaryOfAProfile(benchmark::State& state) {
    Profile profile;
    for (int i = 0; i < 40; ++i) {
        profile.skills.push_back({QStringLiteral("Skill%1").arg(i), QString(), std::nullopt});
    }
    // Sixty copies make a long text whose names keep recurring, so the build meets many duplicates
    // beside the 40 distinct skills.
    for (int i = 0; i < 60; ++i) {
        profile.resumeText += QStringLiteral(
            "Led the migration at Acme to Kubernetes and PostgreSQL. Worked with AWS, "
            "Terraform and GitHub Actions; mentored engineers at Initech. ");
    }
    for (auto _ : state) {
        // The profile stays the same between iterations, so each one times a whole build from the
        // same input.
        benchmark::DoNotOptimize(buildGlossary(profile));
    }
}
BENCHMARK(BM_BuildGlossaryOfAProfile)->Unit(benchmark::kMicrosecond);

}  // namespace

// This main makes no QCoreApplication, unlike runBenchmarks, so a benchmark added here cannot
// count on an event loop.
BENCHMARK_MAIN();
