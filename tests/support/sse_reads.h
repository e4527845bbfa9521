#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "core/services/llm/sse_reader.h"

namespace tandiq::test {

// All a streamed-reply reader gave for one body: its pieces, whether it saw
// the end, and its error.
struct SseRead {
    std::vector<QString> pieces;
    bool done = false;
    std::optional<QString> error;

    bool operator==(const SseRead&) const = default;
};

// Feeds the body in reads of at most `step` bytes, then ends it; stops early
// once the reader is spent.
inline SseRead readSseInSteps(const QByteArray& body, qsizetype step) {
    SseReader reader;
    SseRead read;
    auto take = [&read](const SseReader::Output& output) {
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

}  // namespace tandiq::test
