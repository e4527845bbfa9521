#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "core/ui/style/icon_artwork.h"
#include "support/benchmark_main.h"

namespace tandiq {
namespace {

// One 22 px icon of the navigation rail into a cleared image, as the scene
// graph asks of each Icon item.
void paintIcon(QImage& image, const QColor& color) {
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon_artwork::paint(painter, QStringLiteral("history"), color, QRectF(image.rect()));
}

// The usual case: the page's icons share a few colours, so the parsed drawing
// is kept and only drawn.
void BM_PaintKeptDrawing(benchmark::State& state) {
    QImage image(22, 22, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        paintIcon(image, QColor(0x9a, 0xa3, 0xb8));
    }
}
BENCHMARK(BM_PaintKeptDrawing)->Unit(benchmark::kMicrosecond);

// A new colour every time: the file is read and parsed for each drawing,
// which is what every paint would cost without the kept drawings.
void BM_PaintParsingEachTime(benchmark::State& state) {
    QImage image(22, 22, QImage::Format_ARGB32_Premultiplied);
    QRgb rgb = 0;
    for (auto _ : state) {
        paintIcon(image, QColor::fromRgb(0xFF000000 | ++rgb));
    }
}
BENCHMARK(BM_PaintParsingEachTime)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tandiq

int main(int argc, char** argv) {
    return tandiq::bench::runBenchmarks(argc, argv);
}
