/*
 * Pins how the live repository stores an interview prep, turns a job description file into text
 * and words window errors. The fixture supplies the database, the temporary folder and the fake
 * window. The helpers here write input files, run the reading use case to its end, and put raw
 * JSON where the prep is kept. Failures are compared by their full text, so a reworded message
 * breaks these tests.
 */
#include "features/practice/qstring_printer.h"

#include <QFile>

#include "core/async/local_time.h"
#include "features/live_assist/domain/usecases/read_job_description.h"
#include "live_repository_fixture.h"
#include "sample_pdf.h"

namespace tandiq::test {
namespace {

class LivePrepRepositoryTest : public LiveRepositoryTest {
protected:
    // The file closes when it goes out of scope, so its bytes are flushed before a caller can use
    // the returned path.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = folder() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    Result<QString> read(const QString& path) {
        ReadJobDescription useCase(repository);
        return runTask(useCase.call(path));
    }
    // Writes beneath savePrep, so a test can store JSON that saving an InterviewPrep would not
    // produce. The fixed key makes a second call replace the first row.
    void storePrep(const char* content) {
        runTask(db->upsert(
            db->contextDocuments(),
            ContextDocumentsCompanion::insert(QStringLiteral("prep"), QStringLiteral("prep"),
                                              QString::fromUtf8(content), localNow(*clock))));
    }
};

TEST_F(LivePrepRepositoryTest, APrepIsSavedAsItsDocumentAndLoadsBack) {
    EXPECT_EQ(runTask(repository->loadPrep()).value(), InterviewPrep{});
    // The qualified name is needed because the new variable already hides the fixture's prep()
    // inside its own initializer. That prep has padded and blank fields, so the final comparison
    // also shows that they are stored untrimmed.
    InterviewPrep prep = LiveRepositoryTest::prep();
    prep.useVoiceProfile = false;
    prep.jobDescriptionFile = QStringLiteral("jd.txt");
    ASSERT_TRUE(runTask(repository->savePrep(prep)).isOk());
    prep.company = QStringLiteral("Second");
    ASSERT_TRUE(runTask(repository->savePrep(prep)).isOk());

    const std::vector<ContextDocument> stored = runTask(db->select(db->contextDocuments()));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, QStringLiteral("prep"));
    EXPECT_EQ(stored[0].updatedAt, localNow(*clock));
    // Two saves leave one queued change, just as they leave one row.
    EXPECT_EQ(queued(QStringLiteral("context_documents")), 1);

    // The voice profile switch is not restored: it was saved as false and loads as true. It is set
    // back by hand so that one comparison can cover the remaining fields.
    InterviewPrep loaded = runTask(repository->loadPrep()).value();
    EXPECT_TRUE(loaded.useVoiceProfile);
    loaded.useVoiceProfile = false;
    EXPECT_EQ(loaded, prep);
}

TEST_F(LivePrepRepositoryTest, AnUnreadablePrepLoadsAsTheDefault) {
    // An unknown round falls back to technical and leaves the company intact, while a company of
    // the wrong type, below, discards the whole prep.
    storePrep("{\"company\":\"Acme\",\"round\":\"final\"}");
    const InterviewPrep odd = runTask(repository->loadPrep()).value();
    EXPECT_EQ(odd.company, QStringLiteral("Acme"));
    EXPECT_EQ(odd.round, InterviewRound::technical);
    storePrep("{\"company\":42}");
    EXPECT_EQ(runTask(repository->loadPrep()).value(), InterviewPrep{});
}

TEST_F(LivePrepRepositoryTest, AJobDescriptionIsReadFromAPdfOrATextFile) {
    // The extensions are in mixed case on purpose: matching must ignore case.
    const QString pdf =
        write(QStringLiteral("role.PDF"),
              samplePdf({QStringLiteral("Senior engineer"), QStringLiteral("Go and Kafka")}));
    EXPECT_EQ(read(pdf).value(), QStringLiteral("Senior engineer\nGo and Kafka"));
    EXPECT_EQ(read(write(QStringLiteral("role.Txt"), "  Build pipelines\n")).value(),
              QStringLiteral("Build pipelines"));

    // 2097152 is 2 * 1024 * 1024, and the limit is inclusive: this size is read whole, while one
    // byte more is refused in the table below.
    const QByteArray limit(2097152, 'a');
    EXPECT_EQ(read(write(QStringLiteral("big.txt"), limit)).value().size(), 2097152);
    // The files are written while the table is being built. In latin1.txt the final byte 0xE9
    // opens a multi-byte UTF-8 sequence that never continues, which makes the text invalid.
    const std::vector<std::pair<QString, Failure>> refused{
        {write(QStringLiteral("bigger.txt"), limit + 'a'),
         StorageFailure(QStringLiteral("The file is larger than 2 MB."))},
        {write(QStringLiteral("blank.txt"), " \n\t"),
         StorageFailure(QStringLiteral("No text found in this file. Paste the JD instead."))},
        {write(QStringLiteral("broken.pdf"), "%PDF-1.4 nothing else"),
         StorageFailure(QStringLiteral("Could not read this PDF. Paste the JD instead."))},
        {write(QStringLiteral("latin1.txt"), "caf\xe9"),
         StorageFailure(
             QStringLiteral("Could not open the file: The file is not valid UTF-8 text."))},
        {write(QStringLiteral("role.docx"), "words"),
         StorageFailure(QStringLiteral("Choose a PDF or TXT file, or paste the text."))},
    };
    for (const auto& [path, failure] : refused) {
        EXPECT_EQ(read(path).failure(), failure) << path.toStdString();
    }
    // Just the prefix is compared, because the reason after it comes from outside the repository.
    const Result<QString> missing = read(folder() + QStringLiteral("/missing.txt"));
    EXPECT_TRUE(
        missing.failure().message().startsWith(QStringLiteral("Could not open the file: ")));
}

TEST_F(LivePrepRepositoryTest, WindowErrorsBecomeTheirFailures) {
    EXPECT_TRUE(runTask(repository->setCompact(true)).isOk());
    EXPECT_TRUE(runTask(repository->toggleWindowVisible()).isOk());
    EXPECT_EQ(window->compacts, std::vector<bool>{true});
    EXPECT_EQ(window->toggles, 1);
    // From here the fake window fails, and the repository puts a different prefix before the same
    // reason for each action.
    window->failure = QStringLiteral("no window");
    EXPECT_EQ(runTask(repository->setCompact(false)).failure(),
              UnknownFailure(QStringLiteral("Could not resize the window: no window")));
    EXPECT_EQ(runTask(repository->toggleWindowVisible()).failure(),
              UnknownFailure(QStringLiteral("Could not hide or show the window: no window")));
}

}  // namespace
}  // namespace tandiq::test
