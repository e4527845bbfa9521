#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace tandiq::test {

// The short interview the end-to-end runs of live assist play: the
// interviewer's lines come through the call (the system audio), the
// candidate's into the microphone.
struct InterviewLine {
    enum class Voice { interviewer, candidate };
    Voice voice;
    QString text;
};

const std::vector<InterviewLine>& interviewScript();
// The texts of one voice's lines, in the script's order.
QStringList interviewTexts(InterviewLine::Voice voice);
// The interviewer's lines that ask a question, in order.
QStringList interviewQuestions();

// The interview spoken by espeak-ng as two tracks of the same length (16 kHz
// mono): the call and the microphone. Each line has its own time with a pause
// before and after, so two interviewer lines are always more than three
// seconds apart and never heard as one sentence.
struct InterviewAudio {
    std::vector<float> call;
    std::vector<float> microphone;
};
InterviewAudio interviewAudio();

// Plays the interview on the private PulseAudio of the "pulseaudio" fixture
// (PULSE_SERVER and TANDIQ_TEST_MIC_FIFO): the call into the default sink, as
// a call would sound, and the microphone through the pipe source. Runs
// alongside the event loop; finished() tells when both tracks are out.
class InterviewPlayer {
public:
    InterviewPlayer() = default;
    InterviewPlayer(const InterviewPlayer&) = delete;
    InterviewPlayer& operator=(const InterviewPlayer&) = delete;
    ~InterviewPlayer();

    void play(const InterviewAudio& audio);
    bool finished() const;

private:
    std::unique_ptr<QProcess> call_;
    std::thread microphone_;
    std::shared_ptr<std::atomic_bool> microphoneDone_ = std::make_shared<std::atomic_bool>(false);
};

}  // namespace tandiq::test
