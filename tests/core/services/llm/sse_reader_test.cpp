/*
 * Checks that a server-sent event body gives the same text pieces, done flag and error however it
 * is cut into reads. Each table case is fed through readSseInSteps once per step size, and pieces
 * found before an error still count. A separate test pins the dash and space rewriting of
 * normalizePiece on its own.
 */
#include <gtest/gtest.h>

#include "core/services/llm/sse_reader.h"
#include "support/sse_reads.h"

namespace tandiq {
namespace {

std::vector<QString> pieces(std::initializer_list<const char16_t*> texts) {
    std::vector<QString> out;
    for (const char16_t* text : texts) {
        out.push_back(QString::fromUtf16(text));
    }
    return out;
}

// done and error are independent of the pieces, and both stay false when a body simply stops
// without [DONE].
struct SseCase {
    const char* name;
    QByteArray body;
    std::vector<QString> expected;
    bool done;
    bool error;
};

class SseReaderCases : public ::testing::TestWithParam<SseCase> {};

TEST_P(SseReaderCases, GivesThePiecesAtEverySplitOfTheBody) {
    const SseCase& c = GetParam();
    // Steps of 1, 2 and 3 bytes cut inside multi-byte characters and between \\r and \\n. The size
    // plus one delivers the body in a single read and stays above zero for the empty body.
    for (qsizetype step :
         {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(7), c.body.size() + 1}) {
        const test::SseRead read = test::readSseInSteps(c.body, step);
        EXPECT_EQ(read.pieces, c.expected) << c.name << " in reads of " << step;
        EXPECT_EQ(read.done, c.done) << c.name << " in reads of " << step;
        EXPECT_EQ(read.error.has_value(), c.error) << c.name << " in reads of " << step;
    }
}

// Some literals are split right after a hex escape because the escape would otherwise swallow the
// following characters: the 1995 after \\x93 and the b after \\x94 are hex digits too. An object
// whose t is empty, not text or absent is skipped quietly, while data that is no JSON object ends
// the reading with an error.
INSTANTIATE_TEST_SUITE_P(
    Bodies, SseReaderCases,
    ::testing::Values(
        SseCase{"only data lines count",
                "event: message\n: a comment\nid: 7\n\ndata: {\"t\":\"a\"}\nretry: 10\n"
                "data:{\"t\":\"b\"}\n\ndata: [DONE]\n",
                pieces({u"a", u"b"}), true, false},
        SseCase{"every line ending",
                "data: {\"t\":\"a\"}\r\ndata: {\"t\":\"b\"}\rdata: {\"t\":\"c\"}\n",
                pieces({u"a", u"b", u"c"}), false, false},
        SseCase{"done with spaces ends the reply",
                "data: {\"t\":\"a\"}\ndata:   [DONE]   \ndata: {\"t\":\"late\"}\n", pieces({u"a"}),
                true, false},
        SseCase{"empty and non-text t are skipped",
                "data: {\"t\":\"\"}\ndata: {\"t\":5}\ndata: {\"x\":\"y\"}\ndata: {\"t\":\"k\"}\n",
                pieces({u"k"}), false, false},
        SseCase{"multi-byte characters",
                "data: {\"t\":\"Z\xc3\xbcrich \xe6\x9d\xb1\xe4\xba\xac \xf0\x9f\x98\x80\"}\n",
                pieces({u"Z\u00fcrich \u6771\u4eac \U0001F600"}), false, false},
        SseCase{"dashes and spaces are normalised",
                "data: {\"t\":\"1990\xe2\x80\x93"
                "1995\"}\ndata: {\"t\":\"a \xe2\x80\x94 b\"}\n"
                "data: {\"t\":\"a\xe2\x80\x94"
                "b\"}\ndata: {\"t\":\"a\xc2\xa0"
                "b\xe2\x80\xaf"
                "c\"}\n"
                "data: {\"t\":\"\xe2\x88\x92"
                "5\"}\n",
                pieces({u"1990-1995", u"a - b", u"a - b", u"a b c", u"-5"}), false, false},
        SseCase{"a blank normalised piece is still delivered", "data: {\"t\":\"\xc2\xa0\"}\n",
                pieces({u" "}), false, false},
        SseCase{"last line without a break", "data: {\"t\":\"a\"}", pieces({u"a"}), false, false},
        SseCase{"a data line that is not JSON ends with an error",
                "data: {\"t\":\"a\"}\ndata: {oops\ndata: {\"t\":\"b\"}\n", pieces({u"a"}), false,
                true},
        SseCase{"a data line that is a list ends with an error", "data: [1]\n", pieces({}), false,
                true},
        SseCase{"malformed UTF-8 ends with an error", "data: {\"t\":\"a\xff\"}\n", pieces({}),
                false, true},
        SseCase{"the lines before a malformed byte count, however the body is read",
                "data: {\"t\":\"a\"}\ndata:\xa4[1]\n", pieces({u"a"}), false, true},
        SseCase{"a surrogate encoded in UTF-8 is malformed", "data: {\"t\":\"\xed\xa0\x80\"}\n",
                pieces({}), false, true},
        SseCase{"a body cut inside a character ends with an error", "data: {\"t\":\"\xe6\x9d",
                pieces({}), false, true},
        SseCase{"nothing at all", "", pieces({}), false, false}),
    [](const ::testing::TestParamInfo<SseCase>& info) {
        // The case names contain spaces, which GoogleTest refuses in test names, so the index is
        // used and the name goes into the failure messages.
        return "case" + std::to_string(info.index);
    });

TEST(NormalizePiece, RewritesDashesAsTheReplacementsInOrderWould) {
    // Only a plain space sits next to an em dash in the rewrite; a no-break
    // space becomes a plain space afterwards.
    EXPECT_EQ(normalizePiece(QString::fromUtf16(u"a\u00a0\u2014b")), QStringLiteral("a  - b"));
    // An em dash takes in at most one plain space on each side and becomes a hyphen between two
    // spaces. Of the two spaces on either side here, one is left over, which makes two before and
    // two after the hyphen.
    EXPECT_EQ(normalizePiece(QString::fromUtf16(u"a  \u2014  b")), QStringLiteral("a  -  b"));
    // Each em dash is rewritten by itself, so the spaces between the two hyphens add up to two.
    EXPECT_EQ(normalizePiece(QString::fromUtf16(u"\u2014\u2014")), QStringLiteral(" -  - "));
    // Unlike the em dash, these shorter dashes become a bare hyphen with no spaces added.
    EXPECT_EQ(normalizePiece(QString::fromUtf16(u"x\u2010y\u2011z\u2012w")),
              QStringLiteral("x-y-z-w"));
    EXPECT_EQ(normalizePiece(QString::fromUtf16(u"1\u20072")), QStringLiteral("1 2"));
}

}  // namespace
}  // namespace tandiq
