/*
 * Checks that QML code can read the texts through the AppLocalizations type of the Tandiq.L10n
 * module. Each test builds a small component from a string in a fresh engine. The scope has to be
 * installed on that engine before the component is created, because its properties are evaluated
 * during creation; without it, reading a text must fail.
 */
#include <gtest/gtest.h>

#include <QtQml/qqmlextensionplugin.h>
#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <memory>

#include "core/l10n/localization_scope.h"

// Pulls in the statically linked plugin, which the linker could otherwise drop, leaving the import
// without its types. The macro has to stand outside any namespace.
Q_IMPORT_QML_PLUGIN(Tandiq_L10nPlugin)

namespace tandiq {
namespace {

// Returns null when the component cannot be created; the reason is then in errors. The caller owns
// the object and must release it before the engine.
std::unique_ptr<QObject> create(QQmlEngine& engine, const QByteArray& qml, QString* errors) {
    QQmlComponent component(&engine);
    component.setData(qml, QUrl("qrc:/test/Probe.qml"));
    std::unique_ptr<QObject> object(component.create());
    *errors = component.errorString();
    return object;
}

class QmlAppLocalizationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A process may have only one application object, so the first test creates it and later
        // ones reuse it.
        if (!QCoreApplication::instance()) {
            // Static, because QCoreApplication keeps referring to argc and argv for as long as it
            // exists.
            static int argc = 1;
            static char name[] = "l10n_tests";
            static char* argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
        engine_ = std::make_unique<QQmlEngine>();
        engine_->addImportPath(QStringLiteral("qrc:/tandiq"));
    }
    // New for each test, so a scope installed in one does not reach the next.
    std::unique_ptr<QQmlEngine> engine_;
};

TEST_F(QmlAppLocalizationsTest, FixedTextsAndOperationsReachQml) {
    LocalizationScope::install(*engine_);
    QString errors;
    auto object = create(*engine_, R"(
        import QtQml
        import Tandiq.L10n
        QtObject {
            property string title: AppLocalizations.appTitle
            property string plural: AppLocalizations.practiceStreak(0) + "|" + AppLocalizations.practiceStreak(1)
            property string sent: AppLocalizations.authCodeSent("a@b.co")
            property string date: AppLocalizations.dateYMMMdWithTime(new Date(Date.UTC(2025, 2, 7, 14, 5)))
            function tryWrite() {
                try { AppLocalizations.appTitle = "changed" } catch (error) {}
                return AppLocalizations.appTitle
            }
        })",
                         &errors);
    ASSERT_NE(object, nullptr) << errors.toStdString();
    EXPECT_EQ(object->property("title").toString(), "Tandiq AI");
    EXPECT_EQ(object->property("plural").toString(), "No streak yet|1-day streak");
    EXPECT_EQ(object->property("sent").toString(), "Enter the code we emailed to a@b.co.");
    // Only the date is compared, because QML hands over local time and the clock part depends on
    // the machine's zone.
    EXPECT_TRUE(object->property("date").toString().startsWith("Mar 7, 2025"));
    QVariant written;
    QMetaObject::invokeMethod(object.get(), "tryWrite", Q_RETURN_ARG(QVariant, written));
    // Whether the write throws or is ignored, the text read afterwards has to be the old one.
    EXPECT_EQ(written.toString(), "Tandiq AI");
}

TEST_F(QmlAppLocalizationsTest, ReadingOutsideAScopeFailsAtOnce) {
    QString errors;
    auto object = create(*engine_, R"(
        import QtQml
        import Tandiq.L10n
        QtObject { property string title: AppLocalizations.appTitle })",
                         &errors);
    // Either outcome counts as a failure: no object at all, or one whose title stayed empty
    // because its binding could not be evaluated.
    const bool failed = object == nullptr || object->property("title").toString().isEmpty();
    EXPECT_TRUE(failed);
}

}  // namespace
}  // namespace tandiq
