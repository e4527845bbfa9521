#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "interview_script.h"
#include "speech_test_files.h"
#include "standin.h"

// The interview for a program started by another test (the installed program
// under Xvfb), in two steps:
//
//   interview_playback models <folder>
//       lays out the speech models the program loads (the real VAD, the tiny
//       recogniser) in its models folder;
//   interview_playback play <email>
//       queues the interviewer's lines as the account's next cloud
//       transcripts on the stand-in of TANDIQ_STANDIN_DIR and has every
//       answer held there after its first words, then plays the interview on
//       the fixture's PulseAudio and returns once it is out;
//   interview_playback release <email>
//       lets the held answers go on.
namespace {

using namespace tandiq::test;

// Every request of the account takes one step (warm-ups and transcriptions
// too, which ignore it): enough for the whole interview.
constexpr int kHeldRequests = 16;
// The words of an answer shown before it holds.
constexpr int kWordsBeforeHold = 3;

int play(const QString& email) {
    const Standin standin = Standin::fromEnvironment();
    nlohmann::ordered_json steps = nlohmann::ordered_json::array();
    for (int i = 0; i < kHeldRequests; ++i) {
        steps.push_back({{"hold_after", kWordsBeforeHold}});
    }
    standin.scriptAi(email, std::move(steps));
    standin.queueTranscripts(email, interviewTexts(InterviewLine::Voice::interviewer));
    InterviewPlayer player;
    player.play(interviewAudio());
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&player] {
        if (player.finished()) {
            QCoreApplication::quit();
        }
    });
    poll.start(50);
    return QCoreApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    try {
        if (arguments.size() == 3 && arguments[1] == u"models") {
            ModelsFolder::layOut(arguments[2], ModelsFolder::Contents{});
            return 0;
        }
        if (arguments.size() == 3 && arguments[1] == u"play") {
            return play(arguments[2]);
        }
        if (arguments.size() == 3 && arguments[1] == u"release") {
            Standin::fromEnvironment().releaseAi(arguments[2]);
            return 0;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "interview_playback: %s\n", error.what());
        return 1;
    }
    std::fprintf(stderr,
                 "usage: interview_playback models <folder> | play <email> | release <email>\n");
    return 2;
}
