#include <gtest/gtest.h>

#include <QQuickWindow>

#include "ui_support/logged_warnings.h"
#include "ui_support/quick_harness.h"

namespace tandiq {
namespace {

using testing::QuickHarness;

struct DialogShape {
    const char* name;
    // The dialog's width, which may follow what the dialog is placed in.
    const char* width;
};

void PrintTo(const DialogShape& shape, std::ostream* os) {
    *os << shape.name;
}

// A dialog with a title and a message, both wrapped, opened and then shown in
// the smallest window, lays itself out without a binding loop, however its
// width is given.
class DialogLayout : public ::testing::TestWithParam<DialogShape> {};

TEST_P(DialogLayout, LogsNoBindingLoop) {
    testing::LoggedWarnings warnings;
    QuickHarness harness;
    const QString qml = QStringLiteral(R"(
        import QtQuick
        import QtQuick.Templates as T
        import Tandiq.Style
        Item {
            Dialog {
                objectName: "dialog"
                title: "Delete the story \u201cCalmed a release conflict between two teams\u201d?"
                width: %1
                Label {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: "The session, its questions and its transcript are deleted from this computer."
                }
                footer: Button { text: "Delete session" }
            }
        })");
    QQuickItem* root = harness.load(qml.arg(QString::fromLatin1(GetParam().width)).toUtf8());
    ASSERT_NE(root, nullptr) << harness.lastErrors().toStdString();
    QObject* dialog = root->findChild<QObject*>(QStringLiteral("dialog"));
    ASSERT_NE(dialog, nullptr);
    QMetaObject::invokeMethod(dialog, "open");
    ASSERT_TRUE(QuickHarness::waitFor([&] { return dialog->property("opened").toBool(); }));
    harness.resize({440, 420});
    ASSERT_TRUE(QuickHarness::waitFor([&] { return dialog->property("width").toReal() < 440; }));
    const QStringList loops = warnings.messages().filter(QStringLiteral("Binding loop"));
    EXPECT_TRUE(loops.isEmpty()) << loops.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Widths, DialogLayout,
    ::testing::Values(
        DialogShape{"fromTheOverlay",
                    "Math.min(460, (T.Overlay.overlay ? T.Overlay.overlay.width : 460) - 32)"},
        DialogShape{"fromItsParent", "Math.min(460, parent ? parent.width - 48 : 460)"},
        DialogShape{"fixed", "400"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tandiq
