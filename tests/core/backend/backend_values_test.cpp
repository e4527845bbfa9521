#include <gtest/gtest.h>
#include <QRegularExpression>

#include "core/backend/backend_session.h"
#include "core/backend/pkce.h"

namespace tandiq {
namespace {

using nlohmann::ordered_json;

ordered_json sessionReply() {
    return ordered_json::parse(R"({"access_token":"acc","token_type":"bearer","expires_in":3600,
        "expires_at":1800000000,"refresh_token":"ref","user":{"id":"6f1c-aa","email":"a@b.co",
        "user_metadata":{"full_name":"Ada"},"is_anonymous":false}})");
}

TEST(BackendSessionTest, ReadsTheServersReplyAndKeepsItsOwnTextForm) {
    const BackendSession session = BackendSession::fromJson(sessionReply(), 0);
    EXPECT_EQ(session.accessToken, "acc");
    EXPECT_EQ(session.refreshToken, "ref");
    EXPECT_EQ(session.expiresAt, 1800000000);
    EXPECT_EQ(session.user.id, "6f1c-aa");
    EXPECT_EQ(session.user.email, std::optional<QString>("a@b.co"));
    EXPECT_EQ(BackendSession::deserialize(session.serialize()), session);
}

TEST(BackendSessionTest, AMissingExpiryIsCountedFromNow) {
    ordered_json reply = sessionReply();
    reply.erase("expires_at");
    EXPECT_EQ(BackendSession::fromJson(reply, 1000).expiresAt, 4600);
}

TEST(BackendSessionTest, IncompleteRepliesAndTextsAreRefused) {
    for (const char* key : {"access_token", "refresh_token", "user"}) {
        ordered_json reply = sessionReply();
        reply.erase(key);
        EXPECT_THROW(BackendSession::fromJson(reply, 0), std::invalid_argument) << key;
        EXPECT_FALSE(BackendSession::deserialize(QString::fromStdString(reply.dump()))) << key;
    }
    for (const char* text : {"", "null", "[]", "{\"access_token\":", "\xff"}) {
        EXPECT_FALSE(BackendSession::deserialize(QString::fromUtf8(text))) << text;
    }
}

TEST(BackendUserTest, AnEmptyEmailIsNoneAndMetadataDefaultsToAnObject) {
    const BackendUser user =
        BackendUser::fromJson(ordered_json{{"id", "x"}, {"email", ""}, {"is_anonymous", true}});
    EXPECT_FALSE(user.email);
    EXPECT_TRUE(user.isAnonymous);
    EXPECT_TRUE(user.userMetadata.is_object());
    EXPECT_THROW(BackendUser::fromJson(ordered_json{{"email", "a@b.co"}}), std::invalid_argument);
}

TEST(PkceTest, TheVerifierIsLongRandomAndUrlSafe) {
    const QString first = generateCodeVerifier();
    EXPECT_EQ(first.size(), 64);
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9_-]+$").match(first).hasMatch());
    EXPECT_NE(generateCodeVerifier(), first);
}

TEST(PkceTest, TheChallengeIsTheUnpaddedUrlSafeSha256OfTheVerifier) {
    // SHA-256("abc") = ba7816bf...15ad.
    EXPECT_EQ(codeChallengeS256("abc"), "ungWv48Bz-pBQUDeXa4iI7ADYaOWF3qctBD_YfIAFa0");
}

}  // namespace
}  // namespace tandiq
