/*
 * Checks the text files written for hotwords and vocabulary, and the private folder and file
 * writing meant for such files. The writers return the path they wrote, and a second call must
 * replace the old content under the same path. The last tests look at permissions and links on the
 * real file system.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "core/services/speech_engine/private_files.h"
#include "core/services/speech_to_text/hotwords.h"

namespace tandiq {
namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(Hotwords, WritesOneFilePerProcessOrNothing) {
    QTemporaryDir dir;
    // When no word is kept, the path is empty and no file is made.
    EXPECT_EQ(writeHotwords({u"AI"_qs, u"Go"_qs}, dir.path()), QString());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // The underscore becomes a space. The name holds the process id, so the next call in this
    // process gets the same path.
    const QString path = writeHotwords({u"Kubernetes"_qs, u"ci_cd"_qs}, dir.path());
    EXPECT_EQ(
        path,
        dir.path() +
            QStringLiteral("/velvane_hotwords_%1.txt").arg(QCoreApplication::applicationPid()));
    EXPECT_EQ(contentOf(path), "Kubernetes\nci cd\n");
    EXPECT_EQ(writeHotwords({u"Terraform"_qs}, dir.path()), path);
    EXPECT_EQ(contentOf(path), "Terraform\n");
}

TEST(Hotwords, TheVocabularyFollowsTheModelsTokens) {
    QTemporaryDir models;
    QTemporaryDir folder;
    const auto writeTokens = [&](const QByteArray& tokens) {
        QFile file(models.filePath(u"tokens.txt"_qs));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(tokens);
    };
    // The id is what follows the last space, so "has space 2" keeps its inner space. A line
    // without an id and one without a token are skipped, and the others keep their own ids: <blk>
    // stays 4.
    writeTokens("<unk> 0\n\xe2\x96\x81the 1\nhas space 2\nlonely\n 3\n<blk> 4\n");
    const QString path = bpeVocab(models.path(), folder.path());
    EXPECT_EQ(path, folder.path() + u"/velvane_bpe.vocab"_qs);
    EXPECT_EQ(contentOf(path), "<unk>\t-0\n\xe2\x96\x81the\t-1\nhas space\t-2\n<blk>\t-4\n");

    // Another model's tokens replace the file instead of reusing it.
    writeTokens("x 0\n<blk> 1\n");
    EXPECT_EQ(contentOf(bpeVocab(models.path(), folder.path())), "x\t-0\n<blk>\t-1\n");
}

TEST(PrivateFiles, TheFolderIsPrivateAndLinksAreNotFollowed) {
    const QString folder = privateSpeechFolder();
    struct stat info {};
    // lstat doesn't follow links, so a link to a folder would fail the next check.
    ASSERT_EQ(lstat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    QTemporaryDir dir;
    const QString victim = dir.filePath(u"victim.txt"_qs);
    QFile(victim).open(QIODevice::WriteOnly);
    const QString link = dir.filePath(u"velvane_bpe.vocab"_qs);
    ASSERT_TRUE(QFile::link(victim, link));
    writePrivateFile(link, "new\n");
    EXPECT_EQ(contentOf(victim), "");  // the link was replaced, not followed
    EXPECT_EQ(contentOf(link), "new\n");
    EXPECT_FALSE(QFileInfo(link).isSymLink());
}

TEST(PrivateFiles, AFolderOthersCanEnterIsRefused) {
    QTemporaryDir runtime;
    QDir(runtime.path()).mkdir(u"velvane"_qs);
    QFile::setPermissions(runtime.filePath(u"velvane"_qs),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                              QFileDevice::ReadOther | QFileDevice::ExeOther);
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    // EXPECT_THROW doesn't leave the test on failure, so the line that puts the variable back is
    // still reached.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    EXPECT_THROW(privateSpeechFolder(), std::runtime_error);
    qputenv("XDG_RUNTIME_DIR", saved);
}

}  // namespace
}  // namespace tandiq
