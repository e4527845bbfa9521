#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "core/database/session/row_uids.h"

namespace tandiq {
namespace {

// Many uids in a row, across many draws of random bytes: each is 32 lowercase
// hexadecimal digits and none repeats.
TEST(RowUidsTest, EachUidIsThirtyTwoHexDigitsAndNoneRepeats) {
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{32}$"));
    RowUids uids;
    QSet<QString> seen;
    for (int i = 0; i < 1000; ++i) {
        const QString uid = uids.next();
        EXPECT_TRUE(form.match(uid).hasMatch()) << uid.toStdString();
        EXPECT_FALSE(seen.contains(uid)) << uid.toStdString();
        seen.insert(uid);
    }
}

}  // namespace
}  // namespace tandiq
