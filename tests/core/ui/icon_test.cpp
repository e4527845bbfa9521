/*
 * Draws icons on a black rectangle in a real window and judges them by the pixels of a window
 * grab. iconQml and scene build the QML text, the harness loads it, and inkIn then measures the
 * square of an icon. Comparing those counts with nonBlackPixels over the whole grab tells whether
 * an icon drew outside its square. The backdrop has to stay pure black, because a pixel counts as
 * ink once a channel is above 0. The test of the names needs no scene and compares kNames with the
 * embedded files.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <array>

#include "core/ui/style/icon.h"
#include "core/ui/style/icon_artwork.h"
#include "ui_support/quick_harness.h"

namespace tandiq {
namespace {

using testing::QuickHarness;

// Every icon of the kit, by the name the screens give it.
const QStringList kNames = {
    QStringLiteral("add"),
    QStringLiteral("arrowBack"),
    QStringLiteral("arrowRight"),
    QStringLiteral("badge"),
    QStringLiteral("chevronRight"),
    QStringLiteral("chevronsDown"),
    QStringLiteral("chevronsLeft"),
    QStringLiteral("chevronsRight"),
    QStringLiteral("chevronsUp"),
    QStringLiteral("close"),
    QStringLiteral("copy"),
    QStringLiteral("delete"),
    QStringLiteral("document"),
    QStringLiteral("expandLess"),
    QStringLiteral("expandMore"),
    QStringLiteral("flag"),
    QStringLiteral("flame"),
    QStringLiteral("history"),
    QStringLiteral("hourglassBottom"),
    QStringLiteral("hourglassTop"),
    QStringLiteral("keyboard"),
    QStringLiteral("lightbulb"),
    QStringLiteral("logout"),
    QStringLiteral("mic"),
    QStringLiteral("micOff"),
    QStringLiteral("more"),
    QStringLiteral("openInFull"),
    QStringLiteral("pictureInPicture"),
    QStringLiteral("play"),
    QStringLiteral("privacy"),
    QStringLiteral("refresh"),
    QStringLiteral("school"),
    QStringLiteral("search"),
    QStringLiteral("soundWave"),
    QStringLiteral("speakerOff"),
    QStringLiteral("speakerOn"),
    QStringLiteral("star"),
    QStringLiteral("starOutline"),
    QStringLiteral("stop"),
    QStringLiteral("summary"),
    QStringLiteral("swap"),
    QStringLiteral("target"),
    QStringLiteral("timer"),
    QStringLiteral("trendingUp"),
    QStringLiteral("triangleRight"),
    QStringLiteral("upload"),
    QStringLiteral("uploadFile"),
    QStringLiteral("voice"),
};

// What an icon left on the black backdrop inside its square.
struct Ink {
    int touched = 0;    // pixels that are not black
    int solid = 0;      // pixels in the full colour
    int offColour = 0;  // pixels that are no mix of the colour with black
};

// Needs a colour that is neither black nor fully transparent, since the coverage is a division by
// its brightest channel, and an area inside the image. QRect's bottom() and right() are the last
// row and column inside it, hence the inclusive loops.
Ink inkIn(const QImage& shot, const QRect& area, const QColor& color) {
    // The colour as it shows where the icon covers a pixel fully.
    const double alpha = color.alphaF();
    // Blending over black scales each channel by alpha: #80ff8000 has alpha 128/255, so a fully
    // covered pixel shows about (128, 64, 0).
    const std::array<double, 3> full = {color.red() * alpha, color.green() * alpha,
                                        color.blue() * alpha};
    const double fullMax = *std::max_element(full.begin(), full.end());
    // In channel steps of 0 to 255; it absorbs the rounding of blended edge pixels.
    constexpr double kTolerance = 3;
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            const std::array<int, 3> channels = {pixel.red(), pixel.green(), pixel.blue()};
            const int pixelMax = *std::max_element(channels.begin(), channels.end());
            if (pixelMax == 0) {
                continue;
            }
            ++ink.touched;
            // The brightest channel gives the coverage and the others must agree with it. For
            // #ff8000 a pixel (100, 50, 0) has coverage 100/255, which predicts a green of about
            // 50, so it is a mix; (100, 100, 0) misses that by about 50 and is off colour.
            const double coverage = pixelMax / fullMax;
            // Rejects pixels brighter than full colour even when the hue is right. Two layers of
            // #80ff8000 on top of each other would give a red of about 192, where 131 is the
            // limit.
            bool mix = coverage <= 1 + kTolerance / fullMax;
            for (int i = 0; i < 3; ++i) {
                mix = mix && std::abs(channels[i] - coverage * full[i]) <= kTolerance;
            }
            ink.offColour += mix ? 0 : 1;
            ink.solid += pixelMax >= fullMax - kTolerance ? 1 : 0;
        }
    }
    return ink;
}

// White only fills the parameter: the touched count does not depend on the colour.
int nonBlackPixels(const QImage& shot) {
    return inkIn(shot, shot.rect(), Qt::white).touched;
}

// The strings are pasted into single-quoted QML literals without escaping, so they must hold no
// apostrophe or backslash. The three strings are replaced in one call, and the numbers then fill
// %4 to %7 in order.
QByteArray iconQml(const QString& objectName, const QString& name, const QString& color,
                   QRect geometry) {
    return QStringLiteral(
               "Icon { objectName: '%1'; name: '%2'; color: '%3'; x: %4; y: %5; width: %6; "
               "height: %7 }\n")
        .arg(objectName, name, color)
        .arg(geometry.x())
        .arg(geometry.y())
        .arg(geometry.width())
        .arg(geometry.height())
        .toUtf8();
}

QByteArray scene(const QByteArray& icons) {
    return "import QtQuick\nimport Tandiq.Style\nRectangle {\ncolor: 'black'\n" + icons + "}\n";
}

TEST(Icon, EveryNameHasItsDrawingInTheResourcesAndNoOtherIsKnown) {
    QStringList files = QDir(QStringLiteral(":/tandiq/icons")).entryList(QDir::Files);
    QStringList expected;
    for (const QString& name : kNames) {
        expected << name + QStringLiteral(".svg");
        EXPECT_TRUE(Icon::isKnown(name)) << name.toStdString();
        EXPECT_TRUE(QFile::exists(icon_artwork::resourcePath(name))) << name.toStdString();
    }
    // The comparison depends on order, so both lists are sorted first. Equality then fails for a
    // name without a file as well as for a file without a name.
    files.sort();
    expected.sort();
    EXPECT_EQ(files, expected);
    // A name must match exactly: another case, a file suffix or a path in front makes it unknown,
    // as does the empty string.
    for (const char* unknown : {"", "nosuch", "Swap", "swap.svg", "icons/swap", "../icons/swap"}) {
        EXPECT_FALSE(Icon::isKnown(QString::fromUtf8(unknown))) << unknown;
    }
}

// Each row draws every icon in one colour: two opaque colours (a drawing kept
// for one colour must not show in another) and a translucent one.
TEST(Icon, EveryIconDrawsInTheRequestedColourAtEachSize) {
    const QStringList colors = {QStringLiteral("#ff8000"), QStringLiteral("#00a0ff"),
                                QStringLiteral("#80ff8000")};
    for (const int size : {22, 64}) {
        SCOPED_TRACE(size);
        // The 8 pixels between squares belong to no icon, so ink that spills over an edge is
        // missed by the squares' sum and shows up in the total below.
        const int step = size + 8;
        QByteArray icons;
        for (int row = 0; row < colors.size(); ++row) {
            for (int column = 0; column < kNames.size(); ++column) {
                icons +=
                    iconQml(QStringLiteral("%1 %2").arg(kNames[column]).arg(row), kNames[column],
                            colors[row], QRect(8 + column * step, 8 + row * step, size, size));
            }
        }
        QuickHarness harness;
        const QSize windowSize(8 + int(kNames.size()) * step, 8 + int(colors.size()) * step);
        ASSERT_NE(harness.load(scene(icons), windowSize), nullptr)
            << harness.lastErrors().toStdString();
        const QImage shot = harness.window()->grabWindow();

        int touchedInSquares = 0;
        for (int row = 0; row < colors.size(); ++row) {
            for (int column = 0; column < kNames.size(); ++column) {
                SCOPED_TRACE((kNames[column] + QLatin1Char(' ') + colors[row]).toStdString());
                const QRect square(8 + column * step, 8 + row * step, size, size);
                const Ink ink = inkIn(shot, square, QColor(colors[row]));
                // At least about 4 percent of the square: 19 pixels at size 22 and 163 at size 64.
                EXPECT_GE(ink.touched, size * size / 25);
                EXPECT_GT(ink.solid, 0);
                EXPECT_EQ(ink.offColour, 0);
                touchedInSquares += ink.touched;
            }
        }
        // The squares do not overlap, so no pixel is counted twice and the two numbers can be
        // compared exactly.
        EXPECT_EQ(nonBlackPixels(shot), touchedInSquares) << "ink outside the icons' squares";
    }
}

TEST(Icon, DrawsCentredInTheLargestSquareOfItsItem) {
    QuickHarness harness;
    ASSERT_NE(harness.load(scene(iconQml("wide", "close", "#ffffff", QRect(0, 0, 96, 32)) +
                                 iconQml("tall", "close", "#ffffff", QRect(100, 0, 32, 96))),
                           {140, 100}),
              nullptr)
        << harness.lastErrors().toStdString();
    const QImage shot = harness.window()->grabWindow();
    // The wide item is 96 by 32, so its largest square is 32 and starts at (96 - 32) / 2 = 32. The
    // tall one is the same turned round, moved right by 100.
    const QRect wideSquare(32, 0, 32, 32);
    const QRect tallSquare(100, 32, 32, 32);
    const int inSquares =
        inkIn(shot, wideSquare, Qt::white).touched + inkIn(shot, tallSquare, Qt::white).touched;
    // Without this, two blank icons would pass the equality below as 0 == 0.
    EXPECT_GT(inSquares, 0);
    EXPECT_EQ(nonBlackPixels(shot), inSquares);
}

TEST(Icon, UnknownNamesDrawNothing) {
    QuickHarness harness;
    const QRect square(0, 0, 48, 48);
    ASSERT_NE(
        harness.load(scene(iconQml("empty", "", "#ffffff", square) +
                           iconQml("nosuch", "nosuch", "#ffffff", square.translated(50, 0)) +
                           iconQml("capital", "Swap", "#ffffff", square.translated(100, 0)) +
                           iconQml("path", "../icons/swap", "#ffffff", square.translated(150, 0)) +
                           iconQml("renamed", "swap", "#ffffff", square.translated(200, 0))),
                     {250, 50}),
        nullptr)
        << harness.lastErrors().toStdString();
    // Only the known icon draws; renamed to an unknown name, it is cleared.
    const QImage shot = harness.window()->grabWindow();
    const int drawn = nonBlackPixels(shot);
    EXPECT_GT(drawn, 0);
    // All the ink lies in the square of the known icon, which proves the other four blank in one
    // comparison.
    EXPECT_EQ(inkIn(shot, square.translated(200, 0), Qt::white).touched, drawn);
    harness.find(QStringLiteral("renamed"))->setProperty("name", QStringLiteral("nosuch"));
    // Each poll grabs the window anew, since an earlier image would not show the change of name.
    EXPECT_TRUE(
        QuickHarness::waitFor([&] { return nonBlackPixels(harness.window()->grabWindow()) == 0; }));
}

}  // namespace
}  // namespace tandiq
