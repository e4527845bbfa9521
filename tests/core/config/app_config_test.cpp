#include "core/config/app_config.h"

#include <vector>

#include <gtest/gtest.h>
#include <QCoreApplication>

namespace tandiq {
namespace {

TEST(AppConfigTest, FromEnvironmentHasTheBuildSettings) {
    const AppConfig config = AppConfig::fromEnvironment();
    EXPECT_EQ(config.environment, QString("release"));
    EXPECT_EQ(config.baseUrl, QString(EXPECTED_BASE_URL));
    EXPECT_EQ(config.apiKey, QString(EXPECTED_API_KEY));
    EXPECT_FALSE(config.baseUrl.endsWith('/'));
    EXPECT_EQ(config.modelsDir, QCoreApplication::applicationDirPath() + "/models");
}

struct ModelsDirCase {
    const char* executableDir;
    const char* configured;
    PathStyle style;
    const char* expected;
};

TEST(AppConfigTest, ModelsDirJoinsARelativeFolderAndKeepsAnAbsoluteOne) {
    const std::vector<ModelsDirCase> cases = {
        {"C:\\App", "models", PathStyle::Windows, "C:\\App\\models"},
        // Qt's form of the program's folder takes the native separators.
        {"C:/App", "models", PathStyle::Windows, "C:\\App\\models"},
        {"C:/Program Files/Tandiq", "models", PathStyle::Windows,
         "C:\\Program Files\\Tandiq\\models"},
        {"//server/share/App", "models", PathStyle::Windows, "\\\\server\\share\\App\\models"},
        {"C:\\App", "D:\\speech\\models", PathStyle::Windows, "D:\\speech\\models"},
        {"C:\\App", "D:/speech", PathStyle::Windows, "D:/speech"},
        {"C:\\App", "\\\\server\\share\\models", PathStyle::Windows, "\\\\server\\share\\models"},
        {"C:\\App", "\\models", PathStyle::Windows, "\\models"},
        {"C:\\App", "D:models", PathStyle::Windows, "C:\\App\\D:models"},
        {"C:\\App\\", "models", PathStyle::Windows, "C:\\App\\\\models"},  // no normalising
        {"/opt/tandiq", "models", PathStyle::Posix, "/opt/tandiq/models"},
        {"/opt/tandiq", "/srv/models", PathStyle::Posix, "/srv/models"},
        {"/opt/tandiq", "C:\\models", PathStyle::Posix, "/opt/tandiq/C:\\models"},
    };
    for (const ModelsDirCase& each : cases) {
        EXPECT_EQ(AppConfig::resolveModelsDir(each.executableDir, each.configured, each.style),
                  QString(each.expected))
            << each.executableDir << " + " << each.configured;
    }
}

TEST(AppConfigTest, ModelsDirDefaultsToModelsBesideTheProgram) {
#if defined(_WIN32)
    EXPECT_EQ(AppConfig::resolveModelsDir("C:\\App"), QString("C:\\App\\models"));
#else
    EXPECT_EQ(AppConfig::resolveModelsDir("/opt/tandiq"), QString("/opt/tandiq/models"));
#endif
}

}  // namespace
}  // namespace tandiq
