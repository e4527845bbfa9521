/*
 * Checks which locales the delegate accepts and what it loads for them. Language alone decides,
 * and a caller should ask isSupported() first, since load() throws for anything but English.
 */
#include <gtest/gtest.h>

#include "core/l10n/app_localizations_delegate.h"

namespace tandiq {
namespace {

TEST(AppLocalizationsDelegate, SupportsEnglishOnly) {
    // Region and separator make no difference: underscore and hyphen both work.
    for (const char* tag : {"en", "en_US", "en-GB", "en_AU"}) {
        EXPECT_TRUE(AppLocalizationsDelegate::isSupported(tag)) << tag;
    }
    // Deprecated aliases of other languages are compared in canonical form.
    for (const char* tag : {"de", "fr_FR", "iw", "in", "he", "xx", ""}) {
        EXPECT_FALSE(AppLocalizationsDelegate::isSupported(tag)) << tag;
    }
}

TEST(AppLocalizationsDelegate, LoadsEnglishWithCanonicalName) {
    const auto table = AppLocalizationsDelegate::load("en_US");
    ASSERT_NE(table, nullptr);
    // The name is that of the table, so the region asked for is gone.
    EXPECT_EQ(table->localeName(), "en");
    EXPECT_EQ(table->appTitle(), "Tandiq AI");
    EXPECT_FALSE(AppLocalizationsDelegate::shouldReload());
}

TEST(AppLocalizationsDelegate, RefusesOtherLanguagesNamingTheLocale) {
    try {
        AppLocalizationsDelegate::load("de_DE");
        // Reached only if load() did not throw; without it the test would pass silently in that
        // case.
        FAIL() << "expected an error";
    } catch (const UnsupportedLocaleError& error) {
        EXPECT_NE(std::string(error.what()).find("de_DE"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace tandiq
