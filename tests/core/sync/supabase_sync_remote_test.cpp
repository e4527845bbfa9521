/*
 * Checks how RemoteRow values are turned into the arguments of a push and how received JSON
 * becomes a RemoteRow again. Both directions compare dumped text, which works because ordered_json
 * keeps keys in insertion order. Times are milliseconds inside the program and ISO text on the
 * wire.
 */
#include <gtest/gtest.h>

#include "core/sync/supabase_sync_remote.h"

namespace tandiq {
namespace {

using nlohmann::ordered_json;

TEST(SupabaseSyncRemoteTest, PushArgumentsHoldTheChangesInWireOrder) {
    // The fields are tbl, uid, data, deleted, at and seq. The closing seq of 0 does not appear in
    // the arguments.
    const std::vector<RemoteRow> rows = {
        {"transcript_segments", "abc", ordered_json{{"content", "hi"}, {"score", 7.0}}, false,
         1740820502417, 0},
        {"qa_pairs", "def", std::nullopt, true, 0, 0},
    };
    // The score has to stay 7.0 and not shrink to 7, a deletion carries null as its data, and a
    // time of 0 is written as the epoch.
    EXPECT_EQ(
        SupabaseSyncRemote::pushArguments(rows).dump(),
        R"({"rows":[{"tbl":"transcript_segments","uid":"abc","data":{"content":"hi","score":7.0},)"
        R"("deleted":false,"updated_at":"2025-03-01T09:15:02.417Z"},)"
        R"({"tbl":"qa_pairs","uid":"def","data":null,"deleted":true,"updated_at":"1970-01-01T00:00:00.000Z"}]})");
}

TEST(SupabaseSyncRemoteTest, ReceivedTimesAreReadInWholeMillisecondsRoundedDown) {
    struct Case {
        const char* text;
        std::optional<qint64> millis;
    };
    // 417999 microseconds give 417 ms, not 418.
    for (const Case& each :
         {Case{"2025-03-01T09:15:02.417Z", 1740820502417},
          Case{"2025-03-01T10:15:02.417999+01:00", 1740820502417},
          Case{"2025-03-01T09:15:02+00:00", 1740820502000},
          Case{"2025-03-01T09:15:02.4Z", 1740820502400}, Case{"yesterday", std::nullopt}}) {
        EXPECT_EQ(millisFromIso(each.text), each.millis) << each.text;
    }
}

TEST(SupabaseSyncRemoteTest, ReceivedRowsKeepTheirDataAsReceived) {
    const RemoteRow row = SupabaseSyncRemote::rowFromJson(ordered_json::parse(
        R"({"tbl":"qa_pairs","uid":"u1","data":{"b":1,"a":"x"},"deleted":false,)"
        R"("updated_at":"2025-03-01T09:15:02.417+00:00","seq":42})"));
    EXPECT_EQ(row.tbl, "qa_pairs");
    EXPECT_EQ(row.uid, "u1");
    // The key b still precedes a, so the data was not sorted on the way in.
    EXPECT_EQ(row.data->dump(), R"({"b":1,"a":"x"})");
    EXPECT_FALSE(row.deleted);
    EXPECT_EQ(row.at, 1740820502417);
    EXPECT_EQ(row.seq, 42);

    // A JSON null as data becomes an empty optional, not an optional holding a JSON null.
    const RemoteRow gone = SupabaseSyncRemote::rowFromJson(ordered_json::parse(
        R"({"tbl":"qa_pairs","uid":"u1","data":null,"deleted":true,"updated_at":"2025-03-01T09:15:02Z","seq":43})"));
    EXPECT_TRUE(gone.deleted);
    EXPECT_FALSE(gone.data.has_value());

    EXPECT_THROW(SupabaseSyncRemote::rowFromJson(ordered_json::parse(R"({"tbl":"qa_pairs"})")),
                 std::invalid_argument);
}

}  // namespace
}  // namespace tandiq
