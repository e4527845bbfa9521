#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace tandiq {

// Reads a streamed AI reply (server-sent events) as its bytes arrive, in
// pieces of any size: a UTF-8 character or a line break split across two
// reads is put together. Every "data:" line with a non-empty text "t" gives
// one piece; "[DONE]" ends the reply; other lines are skipped.
class SseReader {
public:
    struct Output {
        std::vector<QString> pieces;
        // "[DONE]" was read: the rest of the body does not count.
        bool done = false;
        // Malformed UTF-8, or a data line that is not a JSON object: the
        // reply ends with this error after the pieces before it.
        std::optional<QString> error;
    };

    // The pieces of the lines completed by `bytes`. After "[DONE]" or an
    // error the reader is spent and reads nothing more.
    Output feed(QByteArrayView bytes);

    // The end of the body: the last line, even without a line break, counts;
    // a body that ends inside a UTF-8 character is an error.
    Output finish();

    bool isSpent() const { return done_; }

private:
    void takeText(const QString& text, Output& output);
    void takeLine(Output& output);
    void fail(const QString& message, Output& output);

    QByteArray carry_;  // the start of a UTF-8 character cut off by the last read
    QString line_;
    bool afterCarriageReturn_ = false;
    bool done_ = false;
};

// The text of a piece as the screens show it: the hyphen-like dashes and the
// minus sign become "-", an em dash with at most one space on each side
// becomes " - ", and the no-break spaces become plain spaces.
QString normalizePiece(const QString& text);

}  // namespace tandiq
