#include <gtest/gtest.h>

#include "loopcatch/native/linux/espeak_functions.h"
#include "loopcatch/native/linux/pulse_functions.h"
#include "loopcatch/native/linux/shared_library.h"

// The sound and speech libraries are loaded when first needed: every function
// the plug-in calls is found, and a missing library or function gives no
// table (the caller then fails with "module not found") instead of a crash.
namespace loopcatch {
namespace {

struct OneFunction {
    int (*function)() = nullptr;
};

std::unique_ptr<OneFunction> load(const char* file, const char* name) {
    return loadFunctions<OneFunction>(file, [name](OneFunction& table, void* handle) {
        return resolveFunction(handle, name, table.function);
    });
}

TEST(SharedLibrary, TheSoundAndSpeechLibrariesLoadWithEveryFunction) {
    const PulseFunctions* pulse = pulseFunctions();
    ASSERT_NE(pulse, nullptr);
    EXPECT_NE(pulse->pa_context_new, nullptr);
    const EspeakFunctions* espeak = espeakFunctions();
    ASSERT_NE(espeak, nullptr);
    EXPECT_NE(espeak->espeak_Synth, nullptr);
    EXPECT_EQ(pulseFunctions(), pulse) << "loaded once";
}

TEST(SharedLibrary, AMissingLibraryOrFunctionGivesNoTable) {
    EXPECT_EQ(load("libloopcatch-no-such-library.so.0", "pa_context_new"), nullptr);
    EXPECT_EQ(load("libpulse.so.0", "pa_no_such_function"), nullptr);
    const auto found = load("libpulse.so.0", "pa_context_new");
    ASSERT_NE(found, nullptr);
    EXPECT_NE(found->function, nullptr);
}

}  // namespace
}  // namespace loopcatch
