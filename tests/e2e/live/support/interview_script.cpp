/*
 * Turns a fixed six-line interview into text lists and two parallel sample tracks, and plays those
 * tracks into PulseAudio. The texts, questions and audio are all derived from the one script, so
 * they agree in content and order. A run builds the tracks first, hands them to play(), and then
 * polls finished(). The call goes out through a pacat process and the microphone through a thread
 * writing to a named pipe.
 */
#include "interview_script.h"

#include <fstream>
#include <stdexcept>

#include "speech_test_files.h"

namespace tandiq::test {

namespace {

using Voice = InterviewLine::Voice;

// Silence around every line: twice this plus the candidate's answer keeps two
// interviewer lines apart by more than the three seconds in which a line
// would continue the one before.
constexpr double kPauseSeconds = 1.6;

void append(std::vector<float>& track, const std::vector<float>& samples) {
    track.insert(track.end(), samples.begin(), samples.end());
}

}  // namespace

const std::vector<InterviewLine>& interviewScript() {
    static const std::vector<InterviewLine> script{
        {Voice::interviewer, QStringLiteral("Thanks for joining us today.")},
        {Voice::candidate, QStringLiteral("Thank you for having me.")},
        {Voice::interviewer, QStringLiteral("How did you scale the payment service?")},
        {Voice::candidate, QStringLiteral("We split it into small services behind a queue.")},
        {Voice::interviewer, QStringLiteral("Why did you choose Kafka over RabbitMQ?")},
        {Voice::candidate, QStringLiteral("Kafka keeps the log so we could replay events.")},
    };
    return script;
}

QStringList interviewTexts(Voice voice) {
    QStringList texts;
    for (const InterviewLine& line : interviewScript()) {
        if (line.voice == voice) {
            texts.push_back(line.text);
        }
    }
    return texts;
}

QStringList interviewQuestions() {
    QStringList questions;
    for (const QString& text : interviewTexts(Voice::interviewer)) {
        // Only a closing question mark counts, so the greeting is left out and two of the three
        // interviewer lines remain.
        if (text.endsWith(u'?')) {
            questions.push_back(text);
        }
    }
    return questions;
}

InterviewAudio interviewAudio() {
    InterviewAudio audio;
    const std::vector<float> pause = silence(kPauseSeconds);
    for (const InterviewLine& line : interviewScript()) {
        const std::vector<float> spoken = spokenSamples(line.text);
        // The silent voice gets as many zero samples as the speaking one has, which keeps both
        // tracks aligned line by line.
        const std::vector<float> quiet(spoken.size(), 0.0f);
        append(audio.call, pause);
        append(audio.microphone, pause);
        append(audio.call, line.voice == Voice::interviewer ? spoken : quiet);
        append(audio.microphone, line.voice == Voice::candidate ? spoken : quiet);
    }
    // Six lines each have a pause in front, so this seventh one brings the silence shared by both
    // tracks to 7 x 1.6 = 11.2 seconds.
    append(audio.call, pause);
    append(audio.microphone, pause);
    return audio;
}

// The thread has to be joined here, because destroying a joinable std::thread terminates the
// program.
InterviewPlayer::~InterviewPlayer() {
    if (call_) {
        call_->kill();
        call_->waitForFinished();
    }
    if (microphone_.joinable()) {
        microphone_.join();
    }
}

// Call this once per player: assigning to microphone_ while it still holds a joinable thread would
// terminate the program.
void InterviewPlayer::play(const InterviewAudio& audio) {
    const QString fifo = qEnvironmentVariable("TANDIQ_TEST_MIC_FIFO");
    if (fifo.isEmpty() || qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
        throw std::runtime_error("the private PulseAudio of the fixture is not set up");
    }
    call_ = std::make_unique<QProcess>();
    call_->start(
        QStringLiteral("pacat"),
        {QStringLiteral("--playback"), QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
         QStringLiteral("--rate=16000"), QStringLiteral("--channels=1")});
    if (!call_->waitForStarted()) {
        throw std::runtime_error("pacat did not start");
    }
    call_->write(toPcm(audio.call));
    // The end of input lets pacat exit after the last sample, and finished() waits for that exit.
    call_->closeWriteChannel();
    // The pipe source holds the writer until the server reads: write aside.
    microphone_ = std::thread(
        [pcm = toPcm(audio.microphone), path = fifo.toStdString(), done = microphoneDone_] {
            // The samples, path and flag are the thread's own copies, so the caller's audio may go
            // away while the writing continues.
            std::ofstream microphone(path, std::ios::binary);
            microphone.write(pcm.constData(), pcm.size());
            microphone.close();
            *done = true;
        });
}

// Before play() there is no process, so the answer is false rather than a null access.
bool InterviewPlayer::finished() const {
    return call_ && call_->state() == QProcess::NotRunning && *microphoneDone_;
}

}  // namespace tandiq::test
