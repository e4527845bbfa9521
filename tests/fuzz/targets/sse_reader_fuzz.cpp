// The streamed-reply reader against arbitrary bytes: fed in one piece or in
// pieces of any size, it must give the same pieces, end and error, and never
// crash or throw.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/services/llm/sse_reader.h"

namespace {

struct Read {
    std::vector<QString> pieces;
    bool done = false;
    std::optional<QString> error;

    bool operator==(const Read&) const = default;
};

Read readInSteps(const QByteArray& body, qsizetype step) {
    tandiq::SseReader reader;
    Read read;
    auto take = [&read](const tandiq::SseReader::Output& output) {
        read.pieces.insert(read.pieces.end(), output.pieces.begin(), output.pieces.end());
        read.done = read.done || output.done;
        if (output.error) {
            read.error = output.error;
        }
    };
    for (qsizetype start = 0; start < body.size() && !reader.isSpent(); start += step) {
        take(reader.feed(body.mid(start, step)));
    }
    if (!reader.isSpent()) {
        take(reader.finish());
    }
    return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const qsizetype step = 1 + data[0] % 16;
    const QByteArray body(reinterpret_cast<const char*>(data) + 1,
                          static_cast<qsizetype>(size - 1));
    const Read whole = readInSteps(body, body.size() + 1);
    const Read pieces = readInSteps(body, step);
    if (!(whole == pieces)) {
        std::abort();
    }
    for (const QString& piece : whole.pieces) {
        if (piece.contains(u'\n') || piece.contains(u'\r') || piece.isEmpty()) {
            std::abort();
        }
    }
    return 0;
}
