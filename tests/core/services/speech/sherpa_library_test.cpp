/*
 * Loads the speech library by three routes and checks each outcome. The build tree's library must
 * report exactly the pinned version and have its functions filled in, while a library of another
 * version and a path that does not exist must both end in a SpeechEngineError.
 */
#include <gtest/gtest.h>

#include "core/services/speech_engine/sherpa_library.h"

namespace tandiq {
namespace {

TEST(SherpaLibrary, LoadsThePinnedVersionFromTheBuildTree) {
    const sherpa::Functions& library = SherpaLibrary::get();
    EXPECT_STREQ(library.getVersionStr(), "1.13.8");
    EXPECT_NE(library.createOfflineRecognizer, nullptr);
    EXPECT_NE(library.speakerComputeEmbedding, nullptr);
}

TEST(SherpaLibrary, RefusesAnotherVersionWithAClearError) {
    try {
        SherpaLibrary::loadFrom(QStringLiteral(TANDIQ_TEST_OTHER_VERSION_LIBRARY));
        // Reached when loadFrom() returns normally. By default FAIL records the failure and
        // returns from the test, so the handler below does not swallow it.
        FAIL() << "another version was accepted";
    } catch (const SpeechEngineError& error) {
        EXPECT_STREQ(error.what(),
                     "The speech library has version 2.0.3, but this program needs exactly 1.13.8");
    }
}

TEST(SherpaLibrary, ReportsALibraryThatCannotBeLoaded) {
    try {
        SherpaLibrary::loadFrom(u"/nonexistent/libsherpa-onnx-c-api.so"_qs);
        FAIL() << "a missing library was accepted";
    } catch (const SpeechEngineError& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what())
                        .startsWith(u"The speech library /nonexistent/libsherpa-onnx-c-api.so "
                                    u"could not be loaded: "_qs))
            << error.what();
    }
}

}  // namespace
}  // namespace tandiq
