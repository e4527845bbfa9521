/*
 * Runs makeOwnerOnlyFolder and makeOwnerOnlyFile on real paths in a temporary folder and reads the
 * permission bits back. The fixture clears the umask and opens the root to 0755, so a result of
 * 0700 or 0600 comes from the calls under test and not from the environment. A target that exists
 * beforehand is tightened, while parents that were already there keep their mode.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/platform/owner_only_files.h"
#include "support/file_modes.h"

namespace tandiq {
namespace {

using test::modeOf;
using test::setMode;

class OwnerOnlyFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        // QTemporaryDir makes its folder 0700, which would hide a call that wrongly tightened the
        // root, so it is opened to 0755 first.
        ASSERT_TRUE(setMode(root.path(), 0755));
    }
    QString at(const char* relative) const { return root.path() + QLatin1Char('/') + relative; }

    // With no umask, a mode left to it would come out readable by everyone.
    test::ScopedUmask noUmask{0};
    QTemporaryDir root;
};

TEST_F(OwnerOnlyFilesTest, AFolderAndEveryParentItCreatesAreOwnerOnly) {
    ASSERT_TRUE(makeOwnerOnlyFolder(at("Tandiq/velvane/secrets")));
    EXPECT_EQ(modeOf(at("Tandiq")), 0700);
    EXPECT_EQ(modeOf(at("Tandiq/velvane")), 0700);
    EXPECT_EQ(modeOf(at("Tandiq/velvane/secrets")), 0700);
    EXPECT_EQ(modeOf(root.path()), 0755);  // was there: not this call's to change
}

TEST_F(OwnerOnlyFilesTest, AReadableFolderAlreadyThereIsMadeOwnerOnly) {
    ASSERT_TRUE(QDir().mkpath(at("shared/data")));
    ASSERT_TRUE(setMode(at("shared"), 0755));
    ASSERT_TRUE(setMode(at("shared/data"), 0755));
    ASSERT_TRUE(makeOwnerOnlyFolder(at("shared/data")));
    EXPECT_EQ(modeOf(at("shared/data")), 0700);
    EXPECT_EQ(modeOf(at("shared")), 0755);
}

TEST_F(OwnerOnlyFilesTest, AMissingFileIsCreatedEmptyAndAReadableOneKeepsItsBytes) {
    ASSERT_TRUE(makeOwnerOnlyFile(at("new.sqlite")));
    EXPECT_EQ(modeOf(at("new.sqlite")), 0600);
    EXPECT_EQ(QFileInfo(at("new.sqlite")).size(), 0);

    QFile readable(at("old.sqlite"));
    ASSERT_TRUE(readable.open(QIODevice::WriteOnly));
    readable.write("kept bytes");
    readable.close();
    // QFile creates with 0666 and the cleared umask takes nothing away, so the file really starts
    // out open to everyone before it is tightened.
    ASSERT_EQ(modeOf(at("old.sqlite")), 0666);
    ASSERT_TRUE(makeOwnerOnlyFile(at("old.sqlite")));
    EXPECT_EQ(modeOf(at("old.sqlite")), 0600);
    ASSERT_TRUE(readable.open(QIODevice::ReadOnly));
    EXPECT_EQ(readable.readAll(), QByteArray("kept bytes"));
}

TEST_F(OwnerOnlyFilesTest, WhatCannotBeMadeOrIsAFolderAnswersFalse) {
    QFile blocker(at("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A regular file stands where a parent folder would have to be.
    EXPECT_FALSE(makeOwnerOnlyFolder(at("file/below")));
    EXPECT_FALSE(makeOwnerOnlyFile(at("missing-folder/file")));
    ASSERT_TRUE(QDir().mkpath(at("folder")));
    EXPECT_FALSE(makeOwnerOnlyFile(at("folder")));
    EXPECT_EQ(modeOf(at("folder")), 0777);  // left as it was
}

}  // namespace
}  // namespace tandiq
