// PDF text extraction (the one heavy job of the platform services, run off
// the event loop) and sealing and opening a secret file.
#include <benchmark/benchmark.h>

#include "core/services/document_parser/pdf_text.h"
#include "core/services/secret_store/linux/aead_box.h"
#include "tests/core/services/document_parser/sample_pdf.h"

namespace {

void BM_PdfText(benchmark::State& state) {
    QStringList lines;
    for (int i = 0; i < state.range(0); ++i) {
        lines.append(QStringLiteral("Line %1: shipped a Qt and SQLite desktop app").arg(i));
    }
    const QByteArray pdf = tandiq::test::samplePdf(lines);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tandiq::extractPdfText(pdf));
    }
    state.SetBytesProcessed(state.iterations() * pdf.size());
}
BENCHMARK(BM_PdfText)->Arg(10)->Arg(40);

void BM_SecretSealAndOpen(benchmark::State& state) {
    const QByteArray key(32, '\x42');
    const QByteArray session(static_cast<qsizetype>(state.range(0)), 'x');
    for (auto _ : state) {
        const QByteArray sealed = tandiq::aead_box::seal(key, "sb-127-auth-token", session);
        benchmark::DoNotOptimize(tandiq::aead_box::open(key, "sb-127-auth-token", sealed));
    }
}
BENCHMARK(BM_SecretSealAndOpen)->Arg(2048)->Arg(65536);

}  // namespace

BENCHMARK_MAIN();
