/*
 * Runs the upload use case on real files and checks which are accepted, what is stored and what
 * stays untouched. Tests seed rows with put, write a file with file, pass its path to upload, and
 * read the database back with row and stored. An accepted PDF replaces the resume text and drops
 * the skills found in the old one. A refusal is a storage failure whose message names the cause,
 * and the old resume stays.
 */
#include <gtest/gtest.h>

#include "core/skills/skills.h"
#include "features/profile/data/resume_file.h"
#include "features/profile/domain/usecases/upload_resume.h"
#include "profile_fixture.h"
#include "sample_pdf.h"

namespace tandiq {
namespace {

using test::runTask;

class ProfileUploadTest : public test::ProfileTest {
protected:
    // The use case is a local object, which is enough because runTask finishes the task before it
    // goes out of scope.
    Result<Profile> upload(const QString& path) {
        UploadResume uploadResume(repository);
        return runTask(uploadResume.call(path));
    }
};

TEST_F(ProfileUploadTest, APdfBecomesTheResumeAndDropsTheOldSkills) {
    // Seeds an old resume with its skills, next to notes, typed years and key skills that do not
    // depend on the resume and must survive.
    put("resume", QStringLiteral("old.pdf"), QStringLiteral("Old text"));
    put("resume_skills", QStringLiteral("resume_skills"),
        encodeSkills({{QStringLiteral("Cobol"), QString(), QStringLiteral("technical")}}));
    put("notes", QStringLiteral("notes"), QStringLiteral("Keep me"));
    put("experience_years", QStringLiteral("user"), QStringLiteral("5"));
    put("key_skills", QStringLiteral("key_skills"), QStringLiteral("[\"Cobol\"]"));

    // The upper-case extension must be accepted too. The spaces around the name are trimmed, and
    // the two lines are joined by a newline.
    const QString path = file(QStringLiteral("Ann Lee CV.PDF"),
                              test::samplePdf({"  Ann Lee  ", "Skills: Kafka, Go"}));
    const Result<Profile> result = upload(path);
    ASSERT_TRUE(result.isOk()) << result.failure().message().toStdString();
    const Profile& profile = result.value();
    EXPECT_EQ(profile.resumeName, QStringLiteral("Ann Lee CV.PDF"));
    EXPECT_EQ(profile.resumeText, QStringLiteral("Ann Lee\nSkills: Kafka, Go"));
    EXPECT_TRUE(profile.skills.empty());
    // The skills row itself is gone, rather than kept with an empty list.
    EXPECT_FALSE(row("resume_skills"));
    EXPECT_EQ(profile.notes, QStringLiteral("Keep me"));
    EXPECT_EQ(profile.experienceYears, 5);
    EXPECT_TRUE(row("key_skills"));
    EXPECT_EQ(stored(), profile);
}

TEST_F(ProfileUploadTest, FilesThatAreNoReadablePdfAreRefusedAndChangeNothing) {
    put("resume", QStringLiteral("old.pdf"), QStringLiteral("Old text"));
    const QByteArray pdf = test::samplePdf({"Ann Lee"});
    const QByteArray locked = test::encryptedWithQpdf(pdf);
    ASSERT_FALSE(locked.isEmpty()) << "qpdf could not encrypt the sample";
    // Overwrites the first bytes with a real PDF of the same length, so the size stays one byte
    // over the limit and nothing else marks the file as wrong.
    QByteArray tooBig(kResumeMaxBytes + 1, ' ');
    tooBig.replace(0, pdf.size(), pdf);

    // Messages are compared as prefixes, since the reader's own wording can follow "Could not read
    // this PDF: ". The name is checked as well as the content: cv.pdf.txt holds a valid PDF, and
    // "pdf" has no extension.
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {file(QStringLiteral("notes.txt"), "Ann Lee, engineer"),
         QStringLiteral("Choose a PDF file.")},
        {file(QStringLiteral("cv.pdf.txt"), pdf), QStringLiteral("Choose a PDF file.")},
        {QStringLiteral("pdf"), QStringLiteral("Choose a PDF file.")},
        {files.filePath(QStringLiteral("missing.pdf")),
         QStringLiteral("Could not open the file: No such file or directory")},
        {file(QStringLiteral("big.pdf"), tooBig), QStringLiteral("The PDF is larger than 10 MB.")},
        {file(QStringLiteral("damaged.pdf"), pdf.left(pdf.size() / 3)),
         QStringLiteral("Could not read this PDF: ")},
        {file(QStringLiteral("text.pdf"), "Ann Lee, engineer"),
         QStringLiteral("Could not read this PDF: ")},
        {file(QStringLiteral("locked.pdf"), locked),
         QStringLiteral("Could not read this PDF: The document is encrypted")},
        {file(QStringLiteral("blank.pdf"), test::samplePdf({"   "})),
         QStringLiteral("No text found in this PDF. Is it a scanned image?")},
    };
    for (const auto& c : cases) {
        const Result<Profile> result = upload(c.path);
        ASSERT_TRUE(result.isFailure()) << c.path.toStdString();
        EXPECT_EQ(result.failure().kind(), FailureKind::Storage) << c.path.toStdString();
        EXPECT_TRUE(result.failure().message().startsWith(c.message))
            << c.path.toStdString() << ": " << result.failure().message().toStdString();
    }
    EXPECT_EQ(stored().resumeText, QStringLiteral("Old text"));
}

TEST_F(ProfileUploadTest, AFileOfExactlyTenMegabytesIsRead) {
    const QByteArray pdf = test::samplePdf({"Ann Lee"});
    // Padding after the end of the file, as some writers leave it.
    QByteArray exact = pdf + QByteArray(kResumeMaxBytes - pdf.size(), '\n');
    // Guards the test's own arithmetic. With big.pdf above, which is one byte longer and refused,
    // this fixes the limit as inclusive.
    ASSERT_EQ(exact.size(), kResumeMaxBytes);
    const Result<Profile> result = upload(file(QStringLiteral("exact.pdf"), exact));
    ASSERT_TRUE(result.isOk()) << result.failure().message().toStdString();
    EXPECT_EQ(result.value().resumeText, QStringLiteral("Ann Lee"));
}

}  // namespace
}  // namespace tandiq
