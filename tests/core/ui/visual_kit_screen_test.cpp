/*
 * Loads small QML scenes in a window, finds their items by objectName, changes them through
 * properties, simulated input or the window size, and reads back properties, recorded handler
 * calls or pixels. Effects that need the event loop are polled with waitFor, while those that
 * follow directly from a property change are read at once. Every test builds its own harness, but
 * inside a test the scene's state carries over from step to step, so the order counts. Item
 * pointers hold only while the scene keeps the item, which is why some items are looked up again
 * after a change.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickWindow>

#include "core/l10n/localization_scope.h"
#include "core/ui/skill_groups.h"
#include "ui_support/quick_harness.h"

namespace tandiq {
namespace {

using testing::QuickHarness;

TEST(VisualKitScreen, ResponsiveLayoutSwitchesAt600And1024) {
    QuickHarness harness;
    ASSERT_NE(harness.load(R"(
        import QtQuick
        import Tandiq.Ui
        Item {
            ResponsiveLayout {
                objectName: "layout"
                anchors.fill: parent
                compact: Item { objectName: "compact" }
                medium: Item { objectName: "medium" }
                expanded: Item { objectName: "expanded" }
            }
        })",
                           {1280, 800}),
              nullptr)
        << harness.lastErrors().toStdString();
    // The widths step down across both limits, with the values on each side of 1024 and 600. The
    // height stays at 420 throughout, so only the width can cause a switch.
    const struct {
        int width;
        const char* shown;
    } cases[] = {{1280, "expanded"}, {1025, "expanded"}, {1024, "medium"},
                 {600, "medium"},    {599, "compact"},   {440, "compact"}};
    for (const auto& c : cases) {
        harness.resize({c.width, 420});
        EXPECT_TRUE(QuickHarness::waitFor([&] { return harness.find(c.shown) != nullptr; }))
            << c.width;
        // The contents for the other sizes must not exist in the scene; merely being hidden would
        // not pass.
        for (const char* other : {"compact", "medium", "expanded"}) {
            if (QString(other) != c.shown) {
                EXPECT_EQ(harness.find(other), nullptr) << c.width << " " << other;
            }
        }
    }
}

// With bound component behaviour, a component reads the ids of its own file, here page.label, only
// if it is created in the context it was declared in. The test then swaps the component at one
// width, and finally moves to a width that has no content.
TEST(VisualKitScreen, ResponsiveLayoutMakesBoundComponentsAndRemakesThemOnChange) {
    QuickHarness harness;
    QQuickItem* root = harness.load(R"(
        pragma ComponentBehavior: Bound
        import QtQuick
        import Tandiq.Ui
        Item {
            id: page
            property string label: "first"
            property bool alternate: false
            ResponsiveLayout {
                objectName: "layout"
                anchors.fill: parent
                expanded: page.alternate ? other : shown
            }
            Component { id: shown; Item { objectName: "shown"; property string text: page.label } }
            Component { id: other; Item { objectName: "other" } }
        })",
                                    {1280, 800});
    ASSERT_NE(root, nullptr) << harness.lastErrors().toStdString();
    QQuickItem* layout = harness.find("layout");
    QQuickItem* shown = harness.find("shown");
    ASSERT_TRUE(layout && shown) << harness.lastErrors().toStdString();
    EXPECT_EQ(shown->property("text").toString(), "first") << "it sees its file's ids";
    EXPECT_EQ(shown->size(), layout->size()) << "it fills the layout";
    // The layout's item property follows the content: it is the shown item here and null once
    // nothing is shown.
    EXPECT_EQ(QQmlProperty::read(layout, "item").value<QQuickItem*>(), shown);

    // The window keeps its size, so the content is remade because the bound component changed and
    // not because of a new size class.
    root->setProperty("alternate", true);
    EXPECT_TRUE(QuickHarness::waitFor([&] { return harness.find("shown") == nullptr; }));
    ASSERT_NE(harness.find("other"), nullptr);
    EXPECT_EQ(harness.find("other")->size(), layout->size());

    // 440 selects the compact content, which this scene never sets.
    harness.resize({440, 420});
    EXPECT_TRUE(QuickHarness::waitFor([&] { return harness.find("other") == nullptr; }))
        << "an unset content shows nothing";
    EXPECT_EQ(QQmlProperty::read(layout, "item").value<QQuickItem*>(), nullptr);
    // Running through an unset content must also leave no QML error behind.
    EXPECT_TRUE(harness.lastErrors().isEmpty()) << harness.lastErrors().toStdString();
}

TEST(VisualKitScreen, OnAirLightPulsesOnlyOnAir) {
    QuickHarness harness;
    QQuickItem* root = harness.load(R"(
        import QtQuick
        import Tandiq.Ui
        Item {
            OnAirLight { objectName: "light"; size: 12; lightState: LightState.OnAir }
        })",
                                    {200, 200});
    ASSERT_NE(root, nullptr) << harness.lastErrors().toStdString();
    QQuickItem* light = harness.find("light");
    QQuickItem* ring = harness.find("onAirRing");
    QQuickItem* dot = harness.find("onAirDot");
    ASSERT_TRUE(light && ring && dot);
    // Twice the size of 12, which is exactly the ring at its widest: (1.4 + 0.6) * 12 = 24 with
    // the pulse at 1.
    EXPECT_EQ(light->width(), 24);
    EXPECT_TRUE(ring->isVisible());
    // The pulse runs: its value leaves the resting 1 and the ring grows and fades with it.
    EXPECT_TRUE(QuickHarness::waitFor([&] {
        // Waits for a value well between the ends, so that the formulas below are checked in mid
        // pulse and not at rest.
        const double v = light->property("pulse").toDouble();
        return v > 0.05 && v < 0.95;
    }));
    const double v = light->property("pulse").toDouble();
    // With v = 0.5 the ring would be 20.4 wide, and its opacity 0.5 * 0.7 + 0.15 = 0.5. The ring
    // thus grows while it fades.
    EXPECT_NEAR(ring->width(), (1.4 + 0.6 * v) * 12, 0.5);
    EXPECT_NEAR(ring->opacity(), (1 - v) * 0.7 + 0.15, 0.05);

    light->setProperty("lightState", 0);  // Off
    // Read without waiting: leaving OnAir must stop the pulse and put it back to its resting value
    // at once, not let it run out.
    EXPECT_DOUBLE_EQ(light->property("pulse").toDouble(), 1.0);
    EXPECT_FALSE(ring->isVisible());
    EXPECT_EQ(QQmlProperty::read(dot, "border.width").toDouble(), 1.0);

    light->setProperty("lightState", 2);  // OnAir again starts the pulse again
    EXPECT_TRUE(ring->isVisible());
    EXPECT_TRUE(QuickHarness::waitFor([&] { return light->property("pulse").toDouble() < 0.95; }));
}

// The handlers only record the proposed widths and leave paneWidth at 212, so the handles do not
// move during a drag and each proposal counts from the same start.
TEST(VisualKitScreen, ResizeHandleProposesStartWidthPlusOrMinusTheDrag) {
    QuickHarness harness;
    QQuickItem* root = harness.load(R"(
        import QtQuick
        import Tandiq.Ui
        Item {
            property var proposals: []
            property var leftProposals: []
            ResizeHandle {
                objectName: "right"
                x: 0; width: 212; height: 300
                paneWidth: 212
                onResizeRequested: function(w) { parent.proposals = parent.proposals.concat([w]) }
                Rectangle { anchors.fill: parent; color: "gray" }
            }
            ResizeHandle {
                objectName: "left"
                x: 500; width: 212; height: 300
                paneWidth: 212
                leftEdge: true
                onResizeRequested: function(w) { parent.leftProposals = parent.leftProposals.concat([w]) }
                Rectangle { anchors.fill: parent; color: "gray" }
            }
        })",
                                    {900, 400});
    ASSERT_NE(root, nullptr) << harness.lastErrors().toStdString();
    // The strips are told apart by position in the result, with the strip of the handle declared
    // first expected at index 0. The x values below confirm it: the 8 wide strip sits at 212 - 8 =
    // 204 for a right edge and at 0 for a left edge.
    auto strips = harness.findAll("resizeStrip");
    ASSERT_EQ(strips.size(), 2);
    EXPECT_EQ(strips[0]->width(), 8);
    EXPECT_EQ(strips[0]->x(), 204);
    EXPECT_EQ(strips[1]->x(), 0);

    ASSERT_TRUE(harness.drag(strips[0], 30));
    const QVariantList proposals = root->property("proposals").toList();
    ASSERT_FALSE(proposals.isEmpty());
    // A drag may propose several widths on its way, so only the last one is compared: 212 + 30 =
    // 242.
    EXPECT_DOUBLE_EQ(proposals.last().toDouble(), 242);

    ASSERT_TRUE(harness.drag(strips[1], 30));
    const QVariantList left = root->property("leftProposals").toList();
    ASSERT_FALSE(left.isEmpty());
    // The same drag to the right narrows a pane that is held by its left edge: 212 - 30 = 182.
    EXPECT_DOUBLE_EQ(left.last().toDouble(), 182);
}

TEST(VisualKitScreen, SkillChipsGroupAndKeepOpenSectionsAcrossNewLists) {
    QuickHarness harness;
    // Owned by the engine, so it outlives the scene that shows it.
    auto* groups = new SkillGroupsModel(LocalizationScope::of(harness.engine())->table());
    groups->setParent(&harness.engine());
    groups->setSkills({{"Go", "Built services", "technical"},
                       {"Kindness", "", ""},
                       {"AWS", "", "cloud"},
                       {"Rust", "", "technical"}});
    QQuickItem* root = harness.load(R"(
        import QtQuick
        import Tandiq.Ui
        Item {
            property var removed: []
            property SkillGroupsModel groups
            SkillChips {
                objectName: "chips"
                width: 500
                groups: parent.groups
                onRemove: function(name, category) {
                    parent.removed = parent.removed.concat([name + "/" + category])
                }
            }
        })",
                                    {600, 600});
    ASSERT_NE(root, nullptr) << harness.lastErrors().toStdString();
    // The chips bind to the root's groups property, which is still null when the scene loads, so
    // this assignment is what fills them.
    root->setProperty("groups", QVariant::fromValue(groups));
    QQuickItem* technical = nullptr;
    ASSERT_TRUE(
        QuickHarness::waitFor([&] { return (technical = harness.find("skills-technical")); }));
    EXPECT_EQ(technical->property("title").toString(), "Technical (2)");
    EXPECT_EQ(harness.find("skills-cloud")->property("title").toString(), "Cloud (1)");
    EXPECT_EQ(harness.find("skills-other")->property("title").toString(), "Other (1)");
    EXPECT_FALSE(technical->property("expanded").toBool());
    // Sections come in the grouping order.
    EXPECT_TRUE(QuickHarness::waitFor([&] {
        // Positions may settle only after the sections exist, so the order is polled and not read
        // once.
        return technical->y() < harness.find("skills-cloud")->y() &&
               harness.find("skills-cloud")->y() < harness.find("skills-other")->y();
    }));

    // Opened from the keyboard: the first section's header takes the first
    // Tab, and Space opens it.
    QQuickItem* technicalHeader = technical->findChild<QQuickItem*>("expansionHeader");
    harness.pressKey(Qt::Key_Tab);
    ASSERT_TRUE(QuickHarness::waitFor([&] { return technicalHeader->hasActiveFocus(); }));
    harness.pressKey(Qt::Key_Space);
    EXPECT_TRUE(technical->property("expanded").toBool());

    // Removing a chip asks the owner.
    QQuickItem* firstShown = nullptr;
    for (QQuickItem* mark : harness.findAll("chipRemove")) {
        // Only the technical section is open, so the first mark that is shown belongs to its first
        // skill, Go.
        if (QuickHarness::isShown(mark)) {
            firstShown = mark;
            break;
        }
    }
    ASSERT_NE(firstShown, nullptr);
    ASSERT_TRUE(harness.click(firstShown));
    // The chips only report the name and category; the model still holds Go until the next
    // setSkills call.
    EXPECT_EQ(root->property("removed").toList(), QVariantList{"Go/technical"});

    // A new list updates the sections in place: the open one stays open (the
    // same item), the emptied ones go.
    groups->setSkills({{"Rust", "", "technical"}});
    // Once "other" has gone the update has reached the scene, and the section that stays can be
    // compared with the pointer taken earlier.
    ASSERT_TRUE(QuickHarness::waitFor([&] { return harness.find("skills-other") == nullptr; }));
    EXPECT_EQ(harness.find("skills-technical"), technical);
    EXPECT_EQ(technical->property("title").toString(), "Technical (1)");
    EXPECT_TRUE(technical->property("expanded").toBool());

    // A section that comes back opens as it was left.
    groups->setSkills({{"Rust", "", "technical"}, {"AWS", "", "cloud"}});
    QQuickItem* cloudHeader = nullptr;
    ASSERT_TRUE(QuickHarness::waitFor([&] {
        // Section and header are looked up afresh in each poll because the cloud section is a new
        // item. Waiting until it lies below the technical one keeps the click from aiming at a
        // place it has yet to leave.
        QQuickItem* section = harness.find("skills-cloud");
        cloudHeader = section ? section->findChild<QQuickItem*>("expansionHeader") : nullptr;
        return cloudHeader && section->y() > technical->y();
    }));
    ASSERT_TRUE(harness.click(cloudHeader));
    // The first list drops the cloud section and the second brings it back, so its open state has
    // to come from what the model remembers by category.
    groups->setSkills({{"Rust", "", "technical"}});
    groups->setSkills({{"Rust", "", "technical"}, {"AWS", "", "cloud"}});
    QQuickItem* cloud = nullptr;
    ASSERT_TRUE(QuickHarness::waitFor([&] { return (cloud = harness.find("skills-cloud")); }));
    EXPECT_TRUE(cloud->property("expanded").toBool());
}

// The button has a fixed width but no fixed height, so the size check mainly shows that swapping
// text for spinner leaves the height alone.
TEST(VisualKitScreen, BusyButtonShowsASpinnerInPlaceOfItsTextAndKeepsItsSize) {
    QuickHarness harness;
    QQuickItem* root = harness.load(R"(
        import QtQuick
        import Tandiq.Style
        Item {
            BusyButton { objectName: "button"; width: 300; text: "Send code" }
        })",
                                    {400, 200});
    ASSERT_NE(root, nullptr) << harness.lastErrors().toStdString();
    QQuickItem* button = harness.find("button");
    QQuickItem* spinner = harness.find("busySpinner");
    ASSERT_TRUE(button && spinner);
    auto* content = button->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(content && !content->childItems().isEmpty());
    // Relies on the label being the first child of the button's content item.
    QQuickItem* label = content->childItems().first();
    const QSizeF idle = button->size();
    EXPECT_FALSE(QuickHarness::isShown(spinner));
    EXPECT_TRUE(QuickHarness::isShown(label));

    // Goes into the busy state and back out, so each property is checked in both directions
    // against the size taken while idle.
    for (const bool busy : {true, false}) {
        button->setProperty("busy", busy);
        EXPECT_EQ(QuickHarness::isShown(spinner), busy);
        EXPECT_EQ(QuickHarness::isShown(label), !busy);
        // The spinner must also stop when hidden, not just disappear.
        EXPECT_EQ(spinner->property("running").toBool(), busy);
        EXPECT_EQ(button->size(), idle) << "busy " << busy;
    }
}

// A list tile draws the kit's icon its `icon.name` names, before the text;
// without a name the text takes the whole row.
TEST(VisualKitScreen, ListTileDrawsTheIconItsIconNameNames) {
    QuickHarness harness;
    QQuickItem* root = harness.load(R"(
        import QtQuick
        import QtQuick.Controls
        import Tandiq.Style
        Column {
            width: 300
            ItemDelegate { objectName: "withIcon"; width: 300; icon.name: "swap"; text: "Switch mode" }
            ItemDelegate { objectName: "textOnly"; width: 300; text: "Sign out" }
        })",
                                    {400, 200});
    ASSERT_NE(root, nullptr) << harness.lastErrors().toStdString();
    const struct {
        const char* tile;
        bool iconShown;
        // Where the text starts inside the content: at 38 after an icon, and at the very left
        // without one.
        double textX;
    } cases[] = {{"withIcon", true, 22 + 16}, {"textOnly", false, 0}};
    for (const auto& c : cases) {
        QQuickItem* tile = harness.find(c.tile);
        ASSERT_NE(tile, nullptr) << c.tile;
        auto* content = tile->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(content, nullptr) << c.tile;
        const QList<QQuickItem*> parts = content->childItems();
        // Both tiles have the two parts, icon first and text second; without a name the icon stays
        // in place but is hidden.
        ASSERT_EQ(parts.size(), 2) << c.tile;
        EXPECT_EQ(parts[0]->isVisible(), c.iconShown) << c.tile;
        EXPECT_EQ(parts[0]->property("name").toString(), c.iconShown ? "swap" : "") << c.tile;
        EXPECT_EQ(parts[1]->x(), c.textX) << c.tile;
        // The text always ends at the right edge of the content, so the space of a missing icon
        // goes to the text.
        EXPECT_EQ(parts[1]->x() + parts[1]->width(), content->width()) << c.tile;
    }
}

// onBack answers with a promise, so the notice can appear only after the event loop has run. The
// false answer is tried first, while no earlier notice could still be showing.
TEST(VisualKitScreen, AwayObserverShowsTheNoticeOnlyWhenBackAnswersTrue) {
    QuickHarness harness;
    QQuickItem* root = harness.load(R"(
        import QtQuick
        import Tandiq.Ui
        Item {
            property int aways: 0
            property bool answer: false
            SnackBarHost { objectName: "host" }
            AwayObserver {
                objectName: "observer"
                anchors.fill: parent
                onAway: function() { aways += 1 }
                onBack: function() { return Promise.resolve(answer) }
            }
        })",
                                    {600, 400});
    ASSERT_NE(root, nullptr) << harness.lastErrors().toStdString();
    QQuickItem* observer = harness.find("observer");
    QQuickItem* host = harness.find("host");

    QMetaObject::invokeMethod(observer, "away");
    EXPECT_EQ(root->property("aways").toInt(), 1);

    QMetaObject::invokeMethod(observer, "back");
    // Nothing is expected to happen here, so there is no condition to wait for; the pending events
    // are run once before checking that the notice stayed away.
    QCoreApplication::processEvents();
    EXPECT_FALSE(host->property("showing").toBool());

    root->setProperty("answer", true);
    QMetaObject::invokeMethod(observer, "back");
    ASSERT_TRUE(QuickHarness::waitFor([&] { return host->property("showing").toBool(); }));
    EXPECT_EQ(host->property("text").toString(), "Listening paused while you were away");
}

// The lit card's picture is drawn again when what it shows changes: its
// outline when it becomes active, and the whole card when it is resized.
TEST(VisualKitScreen, LitCardIsRepaintedWhenActivatedOrResized) {
    QuickHarness harness;
    QQuickItem* root = harness.load(R"(
        import QtQuick
        import Tandiq.Ui
        Rectangle {
            color: "black"
            LitCard { objectName: "card"; x: 60; y: 60; width: 200; height: 100 }
        })",
                                    {400, 300});
    ASSERT_NE(root, nullptr) << harness.lastErrors().toStdString();
    QQuickItem* card = harness.find("card");
    // The middle of the card's top row: 60 + 200 / 2 = 160 across, 60 down.
    const QPoint topEdge(160, 60);
    // Outside the card at first, as it covers x from 60 to 259, and inside once it is 300 wide and
    // reaches 359. The y lies halfway down the card.
    const QPoint beyondRightEdge(310, 110);
    const QImage before = harness.window()->grabWindow();

    card->setProperty("active", true);
    const QImage active = harness.window()->grabWindow();
    // One pixel on the outline is enough: if the old picture were reused, it would be the same in
    // both grabs.
    EXPECT_NE(active.pixel(topEdge), before.pixel(topEdge));

    card->setWidth(300);
    const QImage wider = harness.window()->grabWindow();
    EXPECT_NE(wider.pixel(beyondRightEdge), before.pixel(beyondRightEdge));
}

// Puts many of the controls into one scene and saves it as a picture. It passes when the scene
// loads and the file can be read back; how the controls look is not compared with anything.
TEST(VisualKitScreen, GallerySavesAScreenshot) {
    QuickHarness harness;
    QQuickItem* root = harness.load(R"(
        import QtQuick
        import QtQuick.Controls
        import Tandiq.Style
        import Tandiq.Ui
        StudioBackdrop {
            Column {
                x: 40; y: 40; spacing: 16
                Row {
                    spacing: 12
                    Button { text: "Send code" }
                    Button { text: "Disabled"; enabled: false }
                    Button { text: "Change email"; flat: true }
                    OutlinedButton { text: "Outlined" }
                    BusyIndicator { running: true }
                    OnAirLight { lightState: LightState.Off }
                    OnAirLight { lightState: LightState.Warming }
                    OnAirLight { lightState: LightState.OnAir }
                    OnAirLight { lightState: LightState.Fault }
                }
                Row {
                    spacing: 12
                    TextField { placeholderText: "Email"; width: 260 }
                    TextField { placeholderText: "Your name"; text: "Ann Lee"; width: 260 }
                    SegmentedButton { width: 240; model: ["Log in", "Sign up"]; currentIndex: 0 }
                }
                Row {
                    spacing: 12
                    Repeater {
                        model: ["soundWave", "history", "badge", "school", "target", "swap", "logout",
                                "chevronsLeft", "chevronsRight", "more", "document", "voice",
                                "trendingUp", "arrowRight", "close"]
                        Icon { name: modelData; color: AppTheme.muted; width: 28; height: 28 }
                    }
                }
                Row {
                    spacing: 24
                    LitCard { width: 300; height: 120; active: true
                        Text { text: "Lit card"; color: AppTheme.text; font: AppTheme.titleMedium } }
                    GlassPanel { width: 200; height: 120; borderWidth: 1 }
                    Frame { width: 200; height: 120; Label { text: "Card" } }
                }
                Row {
                    spacing: 12
                    CheckBox { text: "Check"; checked: true }
                    Switch { text: "Switch"; checked: true }
                    Chip { text: "Kubernetes"; removable: true }
                    ProgressBar { value: 0.4; width: 160 }
                }
            }
        })",
                                    {1280, 800});
    ASSERT_NE(root, nullptr) << harness.lastErrors().toStdString();
    const QString path = harness.saveScreenshot("visual_kit_gallery");
    // QImage is null when the file is missing or cannot be decoded, so this covers both a failed
    // save and a broken picture.
    EXPECT_FALSE(QImage(path).isNull());
}

}  // namespace
}  // namespace tandiq
