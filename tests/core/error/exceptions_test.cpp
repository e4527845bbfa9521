/*
 * Checks the exceptions that the services throw: their text forms, the bytes behind what(), and
 * how LlmException reads a retry header. The text is the type name, a status where there is one,
 * and the message; what() carries the same text, so a handler that knows only std::exception still
 * gets the full description.
 */
#include "core/error/exceptions.h"

#include <chrono>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace tandiq {
namespace {

using namespace std::chrono_literals;

TEST(ExceptionsTest, TextFormsOfTheServiceExceptions) {
    EXPECT_EQ(LlmException(503, "Service Unavailable").toString(),
              QString("LlmException(503): Service Unavailable"));
    EXPECT_EQ(SpeechToTextException("Speech model missing: /m").toString(),
              QString("SpeechToTextException: Speech model missing: /m"));
    EXPECT_EQ(SpeakerIdException("too short").toString(), QString("SpeakerIdException: too short"));
    EXPECT_EQ(DocumentParseException("not a PDF").toString(),
              QString("DocumentParseException: not a PDF"));
}

TEST(ExceptionsTest, WhatIsTheTextFormInUtf8) {
    const SpeechToTextException error(QString::fromUtf8("Modèle manquant"));
    // Compared byte by byte, so the è tests the encoding: it takes two bytes in UTF-8, and a
    // Latin-1 conversion would give one.
    EXPECT_STREQ(error.what(), "SpeechToTextException: Modèle manquant");
    EXPECT_EQ(error.message(), QString::fromUtf8("Modèle manquant"));
    try {
        throw DocumentParseException("bad xref");
    } catch (const std::exception& caught) {
        EXPECT_STREQ(caught.what(), "DocumentParseException: bad xref");
    }
}

TEST(ExceptionsTest, MessageWithPercentSignsStaysAsItIs) {
    // Filling a template with chained QString::arg() calls could replace the %1 and %2 that the
    // message brings along; they have to come out as written.
    EXPECT_EQ(LlmException(500, "100%1 %2 done").toString(),
              QString("LlmException(500): 100%1 %2 done"));
}

TEST(ExceptionsTest, NotSignedInIsStatus401WithoutWait) {
    const LlmException error = LlmException::notSignedIn();
    EXPECT_EQ(error.statusCode(), 401);
    EXPECT_EQ(error.message(), QString("Not signed in."));
    EXPECT_FALSE(error.retryAfter().has_value());
    EXPECT_EQ(error.toString(), QString("LlmException(401): Not signed in."));
}

struct RetryAfterCase {
    std::optional<QString> header;
    std::optional<std::chrono::seconds> wait;
};

TEST(ExceptionsTest, RetryAfterIsAWholeNumberOfSecondsOrNothing) {
    // Blanks around the number are dropped, and 0 is a real wait, distinct from no wait. A date, a
    // fraction, a negative number or one too large for the integer type gives nothing, never a
    // rounded or wrapped value.
    const std::vector<RetryAfterCase> cases = {
        {std::nullopt, std::nullopt},
        {QString("7"), 7s},
        {QString(" 12 "), 12s},
        {QString("0"), 0s},
        {QString("Wed, 21 Oct 2025 07:28:00 GMT"), std::nullopt},
        {QString("7.5"), std::nullopt},
        {QString("-3"), std::nullopt},
        {QString(""), std::nullopt},
        {QString("99999999999999999999999"), std::nullopt},
    };
    for (const RetryAfterCase& each : cases) {
        const LlmException error = LlmException::fromReply(503, "busy", each.header);
        EXPECT_EQ(error.statusCode(), 503);
        EXPECT_EQ(error.message(), QString("busy"));
        // The fallback text tells a missing header from an empty one in the failure output.
        EXPECT_EQ(error.retryAfter(), each.wait) << each.header.value_or("<none>").toStdString();
    }
}

}  // namespace
}  // namespace tandiq
