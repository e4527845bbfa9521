#include <gtest/gtest.h>

#include "standin.h"
#include "support/run_task.h"

namespace tandiq::test {
namespace {

using nlohmann::ordered_json;

// The stand-in's sync endpoints called raw, as any client could call them.
class SyncStandinTest : public ::testing::Test {
protected:
    QString signIn() { return signIn(Standin::uniqueEmail("raw")); }
    QString signIn(const QString& email) {
        standin.call("POST", "/auth/v1/otp", {{"email", email.toStdString()}});
        const ordered_json session = standin.call("POST", "/auth/v1/verify",
                                                  {{"email", email.toStdString()},
                                                   {"token", standin.lastCode(email).toStdString()},
                                                   {"type", "email"}});
        return QString::fromStdString(session["access_token"].get<std::string>());
    }
    // Builds one live row for a push. The time goes in as given, so a test can also pass a
    // malformed one.
    static ordered_json change(const std::string& uid, const std::string& content,
                               const std::string& at) {
        return {{"tbl", "context_documents"},
                {"uid", uid},
                {"data", {{"content", content}}},
                {"deleted", false},
                {"updated_at", at}};
    }
    // The default filter returns every row of the token's account, as sequence numbers are
    // expected above 0; another query replaces that filter.
    ordered_json rows(const QString& token, const QString& query = "seq=gt.0") {
        return standin.call(
            "GET", "/rest/v1/sync_rows?select=uid,data,seq&" + query + "&order=seq.asc", {}, token);
    }

    Standin standin = Standin::fromEnvironment();
};

TEST_F(SyncStandinTest, NobodySignedInReadsNothingAndMayNotPush) {
    const QString token = signIn();
    standin.call("POST", "/rest/v1/rpc/sync_push",
                 {{"rows", {change("notes", "mine", "2025-03-01T09:15:02.417Z")}}}, token);
    // With the API key alone a read succeeds but finds nothing, whereas the push below is refused
    // with 401.
    EXPECT_EQ(rows(standin.apiKey), ordered_json::array());
    EXPECT_EQ(standin.status("POST", "/rest/v1/rpc/sync_push",
                             {{"rows", {change("notes", "x", "2025-03-01T09:15:02.417Z")}}},
                             standin.apiKey),
              401);
    // One extra character is enough to make the token invalid, which gives 401 instead of an empty
    // list.
    EXPECT_EQ(standin.status("GET", "/rest/v1/sync_rows?select=uid", {}, token + "x"), 401);
    // Still one row: the refused push has added nothing.
    EXPECT_EQ(rows(token).size(), 1u);
}

TEST_F(SyncStandinTest, ASignedOutSessionMayNeitherReadNorPush) {
    const QString email = Standin::uniqueEmail("raw");
    const QString token = signIn(email);
    standin.call("POST", "/rest/v1/rpc/sync_push",
                 {{"rows", {change("notes", "before", "2025-03-01T09:15:02.417Z")}}}, token);
    EXPECT_EQ(standin.status("POST", "/auth/v1/logout?scope=local", {}, token), 204);

    // The token itself is still well signed and unexpired: only the session is gone.
    EXPECT_EQ(
        standin.status("POST", "/rest/v1/rpc/sync_push",
                       {{"rows", {change("notes", "after", "2025-03-01T09:16:00.000Z")}}}, token),
        401);
    // An empty batch is refused as well, so the session is checked even when there is nothing to
    // store.
    EXPECT_EQ(
        standin.status("POST", "/rest/v1/rpc/sync_push", {{"rows", ordered_json::array()}}, token),
        401);
    EXPECT_EQ(standin.status("GET", "/rest/v1/sync_rows?select=uid", {}, token), 401);

    // The old token can no longer read, so a new session of the same address shows that "after"
    // was not stored.
    const ordered_json stored = rows(signIn(email));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["data"]["content"], "before");
}

TEST_F(SyncStandinTest, MalformedBatchIsRefusedWhole) {
    const QString token = signIn();
    // The valid change "a" comes first in the batch, so storing rows one by one until the error
    // would leave it behind.
    ordered_json bad = change("b", "x", "not a time");
    EXPECT_EQ(
        standin.status("POST", "/rest/v1/rpc/sync_push",
                       {{"rows", {change("a", "x", "2025-03-01T09:15:02.417Z"), bad}}}, token),
        400);
    // A time without a zone is refused too, even though its date and time are well formed.
    ordered_json noZone = change("c", "x", "2025-03-01T09:15:02");
    EXPECT_EQ(standin.status("POST", "/rest/v1/rpc/sync_push", {{"rows", {noZone}}}, token), 400);
    EXPECT_EQ(rows(token), ordered_json::array());
}

TEST_F(SyncStandinTest, TheNewestChangeOfARowWinsAndTakesANewSequenceNumber) {
    const QString token = signIn();
    const auto push = [&](const std::string& content, const std::string& at) {
        standin.call("POST", "/rest/v1/rpc/sync_push", {{"rows", {change("notes", content, at)}}},
                     token);
    };
    push("first", "2025-03-01T09:00:00.000Z");
    // An hour older than the stored row, so it is accepted without an error but changes nothing.
    push("older", "2025-03-01T08:00:00.000Z");
    ordered_json stored = rows(token);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["data"]["content"], "first");
    const auto firstSeq = stored[0]["seq"].get<qint64>();
    // A tie goes to the later push: with equal times the new content replaces the old and the row
    // gets a higher number.
    push("same time", "2025-03-01T09:00:00.000Z");
    stored = rows(token);
    EXPECT_EQ(stored[0]["data"]["content"], "same time");
    EXPECT_GT(stored[0]["seq"].get<qint64>(), firstSeq);
    // After the cursor only the change, once.
    EXPECT_EQ(rows(token, QStringLiteral("seq=gt.%1").arg(firstSeq)).size(), 1u);
}

TEST_F(SyncStandinTest, WithinABatchTheLastChangeOfAKeyCountsAndNumbersFollowTheBatch) {
    const QString token = signIn();
    // A deletion has null data and the deleted flag, and it is stored as a row of its own.
    ordered_json gone = change("c", "", "2025-03-01T09:00:03.000Z");
    gone["data"] = nullptr;
    gone["deleted"] = true;
    // Key "b" comes twice and its last entry counts, although 08:00 is earlier than the 09:00 of
    // the first. It is also numbered by that last place, so the order is a, b, c.
    standin.call("POST", "/rest/v1/rpc/sync_push",
                 {{"rows",
                   {change("b", "first", "2025-03-01T09:00:00.000Z"),
                    change("a", "only", "2025-03-01T09:00:01.000Z"),
                    change("b", "last", "2025-03-01T08:00:00.000Z"), gone}}},
                 token);
    const ordered_json stored = standin.call(
        "GET", "/rest/v1/sync_rows?select=uid,data,deleted,updated_at&order=seq.asc", {}, token);
    // ordered_json compares members in order, so the columns must also come back in the order of
    // the select.
    EXPECT_EQ(stored, ordered_json::parse(R"([
        {"uid": "a", "data": {"content": "only"}, "deleted": false,
         "updated_at": "2025-03-01T09:00:01.000Z"},
        {"uid": "b", "data": {"content": "last"}, "deleted": false,
         "updated_at": "2025-03-01T08:00:00.000Z"},
        {"uid": "c", "data": null, "deleted": true, "updated_at": "2025-03-01T09:00:03.000Z"}
    ])"));
}

TEST_F(SyncStandinTest, FilterValuesAreValuesAndUnknownColumnsAreRefused) {
    const QString token = signIn();
    standin.call("POST", "/rest/v1/rpc/sync_push",
                 {{"rows", {change("notes", "x", "2025-03-01T09:15:02.417Z")}}}, token);
    // The whole decoded text is compared with uid and matches nothing; read as part of the
    // condition it would match the stored row.
    EXPECT_EQ(rows(token, "uid=eq.notes'%20or%20'1'='1").size(), 0u);
    EXPECT_EQ(rows(token, "uid=eq.notes").size(), 1u);
    // A column that is not offered is refused with 400 instead of being left out, and so is an
    // order with extra text after the column.
    EXPECT_EQ(standin.status("GET", "/rest/v1/sync_rows?select=uid,user_id", {}, token), 400);
    EXPECT_EQ(standin.status("GET", "/rest/v1/sync_rows?select=uid&order=seq;drop", {}, token),
              400);
}

}  // namespace
}  // namespace tandiq::test
