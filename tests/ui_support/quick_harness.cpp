/*
 * Shows QML in a real window, finds items in it and sends it mouse, wheel and key events. load()
 * and loadUrl() create the object, then show() settles the window and root that searches and input
 * work on, so one of them has to succeed first. The pointer actions wait until their target is
 * shown and laid out, then aim at its centre in scene coordinates. The waits keep processing
 * events between checks, which is what lets bindings, layouts and animations move on.
 */
#include "ui_support/quick_harness.h"

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>
#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QWheelEvent>
#include <cstdlib>

#include "core/l10n/localization_scope.h"
#include "core/ui/visual_kit.h"
#include "ui_support/find_item.h"

// Statically linked plugins need a reference from the program, or the linker may drop them and the
// QML imports fail. The macro belongs outside any namespace.
Q_IMPORT_QML_PLUGIN(Tandiq_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Tandiq_StylePlugin)
Q_IMPORT_QML_PLUGIN(Tandiq_UiPlugin)

namespace tandiq::testing {

QuickHarness::QuickHarness() : engine_(std::make_unique<QQmlEngine>()) {
    installVisualKit(*engine_);
    LocalizationScope::install(*engine_);
}

// The scene goes first and the engine last: QML objects must not outlive the engine they were
// created in, and the scene's root may sit inside ownedWindow_.
QuickHarness::~QuickHarness() {
    created_.reset();
    ownedWindow_.reset();
    component_.reset();
    engine_.reset();
}

QQmlEngine& QuickHarness::engine() {
    return *engine_;
}

QQuickItem* QuickHarness::load(const QByteArray& qml, QSize size) {
    component_ = std::make_unique<QQmlComponent>(engine_.get());
    component_->setData(qml, QUrl(QStringLiteral("qrc:/tandiq/TestScene.qml")));
    created_.reset(component_->create());
    errors_ = component_->errorString();
    if (!created_) {
        return nullptr;
    }
    show(size);
    return root_;
}

QQuickItem* QuickHarness::loadUrl(const QUrl& url, QSize size, const QVariantMap& properties) {
    component_ = std::make_unique<QQmlComponent>(engine_.get(), url);
    created_.reset(component_->createWithInitialProperties(properties));
    errors_ = component_->errorString();
    if (!created_) {
        return nullptr;
    }
    show(size);
    return root_;
}

void QuickHarness::show(QSize size) {
    // A Window root is its own window, owned by created_. An Item root gets a window made here,
    // but created_ still owns the item, since setParentItem() sets the visual parent and not the
    // owner.
    if (auto* window = qobject_cast<QQuickWindow*>(created_.get())) {
        window_ = window;
        root_ = window->contentItem();
    } else {
        ownedWindow_ = std::make_unique<QQuickWindow>();
        window_ = ownedWindow_.get();
        root_ = qobject_cast<QQuickItem*>(created_.get());
        root_->setParentItem(window_->contentItem());
        // With root_ as the context object, these connections end when the root is destroyed, even
        // if the window lives on.
        QObject::connect(window_, &QQuickWindow::widthChanged, root_,
                         [this] { root_->setWidth(window_->width()); });
        QObject::connect(window_, &QQuickWindow::heightChanged, root_,
                         [this] { root_->setHeight(window_->height()); });
    }
    window_->resize(size);
    if (root_ != window_->contentItem()) {
        root_->setSize(size);
    }
    window_->show();
    // Being late here does not fail the load: the root is still returned, and the message is added
    // to lastErrors().
    if (!QTest::qWaitForWindowExposed(window_)) {
        errors_ += QStringLiteral("The window was not exposed in time.");
    }
}

void QuickHarness::resize(QSize size) {
    window_->resize(size);
    waitFor([&] { return window_->size() == size; });
}

// The search starts at the window's content item and not at root_, because the overlay that holds
// pop-ups lies beside the root, not below it.
QQuickItem* QuickHarness::find(const QString& name) const {
    return findItem(window_->contentItem(), name);
}

QList<QQuickItem*> QuickHarness::findAll(const QString& name) const {
    QList<QQuickItem*> found;
    collectItems(window_->contentItem(), name, found, false);
    return found;
}

// isVisible() already takes the ancestors into account but opacity() does not, hence the walk: a
// child of opacity 1 in a parent of opacity 0 is not shown, while one in a half-faded parent is.
// Null gives false.
bool QuickHarness::isShown(const QQuickItem* item) {
    for (const QQuickItem* current = item; current; current = current->parentItem()) {
        if (!current->isVisible() || current->opacity() == 0) {
            return false;
        }
    }
    return item != nullptr;
}

QRectF QuickHarness::sceneRect(const QQuickItem* item) {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

QQuickItem* QuickHarness::popupOf(QQuickItem* item) {
    for (QQuickItem* up = item; up; up = up->parentItem()) {
        if (up->inherits("QQuickPopupItem")) {
            return up;
        }
    }
    return nullptr;
}

bool QuickHarness::inSight(const QQuickItem* target) const {
    if (!isShown(target)) {
        return false;
    }
    const QRectF box = sceneRect(target);
    if (!QRectF(QPointF(0, 0), window_->size()).contains(box)) {
        return false;
    }
    // Starts at the parent, since an item's own clip cuts its children and not itself. Half a
    // pixel of rounding is let through: in a clip ending at 100, a box ending at 100.4 passes and
    // one ending at 100.6 does not.
    for (const QQuickItem* up = target->parentItem(); up; up = up->parentItem()) {
        if (up->clip() && !sceneRect(up).adjusted(-0.5, -0.5, 0.5, 0.5).contains(box)) {
            return false;
        }
    }
    for (const QQuickItem* up = target; up; up = up->parentItem()) {
        if (up->inherits("QQuickOverlay")) {
            return true;  // a pop-up lies over the navigation
        }
    }
    const QQuickItem* bar = find(QStringLiteral("bottomBar"));
    // Boxes that share just an edge do not intersect: with the bar starting at 740, a target
    // ending at 740 is clear of it.
    return bar == nullptr || bar->isAncestorOf(target) || !sceneRect(bar).intersects(box);
}

namespace {

// The part of the item that can be seen: inside the window and every
// clipping item it lies in.
QRectF visiblePart(const QQuickItem* item, QSizeF window) {
    // Each clip narrows the rectangle further: an item from 0 to 200 inside a clip from 50 to 120
    // leaves 50 to 120. With no overlap the result is empty and intersects nothing.
    QRectF part = QuickHarness::sceneRect(item) & QRectF(QPointF(0, 0), window);
    for (const QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
        if (up->clip()) {
            part &= QuickHarness::sceneRect(up);
        }
    }
    return part;
}

void collectControlsUnder(const QQuickItem* item, const QQuickItem* cover, const QRectF& area,
                          QSizeF window, QStringList& found) {
    // Returning here drops the whole subtree, so the cover's own controls and those in hidden or
    // fully transparent parents are left out.
    if (item == cover || !item->isVisible() || item->opacity() == 0) {
        return;
    }
    if (item->activeFocusOnTab() && visiblePart(item, window).intersects(area)) {
        found << (item->objectName().isEmpty()
                      ? QString::fromLatin1(item->metaObject()->className())
                      : item->objectName());
    }
    for (const QQuickItem* child : item->childItems()) {
        collectControlsUnder(child, cover, area, window, found);
    }
}

}  // namespace

QStringList QuickHarness::controlsUnder(const QQuickItem* cover) const {
    QStringList found;
    collectControlsUnder(window_->contentItem(), cover, sceneRect(cover), window_->size(), found);
    return found;
}

// An ancestor with a pending polish may still move the item, so the whole chain is checked. Null
// gives true; the callers here test isShown() first, which refuses it.
bool QuickHarness::isLaidOut(const QQuickItem* item) {
    for (const QQuickItem* at = item; at; at = at->parentItem()) {
        if (QQuickTest::qIsPolishScheduled(at)) {
            return false;
        }
    }
    return true;
}

QQuickItem* QuickHarness::waitForShown(const QString& name, int timeoutMs) const {
    QQuickItem* found = nullptr;
    waitFor(
        [&] {
            // Searched afresh at each check, as items may come and go during the wait. Going
            // through all matches keeps a hidden item from masking a shown one of the same name.
            for (QQuickItem* item : findAll(name)) {
                if (isShown(item) && isLaidOut(item)) {
                    found = item;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

bool QuickHarness::waitUntilReady(const QQuickItem* item) {
    return item != nullptr && waitFor([&] { return isShown(item) && isLaidOut(item); });
}

bool QuickHarness::click(QQuickItem* item) {
    if (!waitUntilReady(item)) {
        return false;
    }
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window_, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

bool QuickHarness::click(const QString& name) {
    return click(waitForShown(name));
}

// Each character goes to the window as a press and release that carry it as text, so the item with
// active focus receives it.
void QuickHarness::typeText(const QString& text) {
    for (const QChar ch : text) {
        QTest::sendKeyEvent(QTest::Click, window_, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void QuickHarness::pressKey(Qt::Key key) {
    QTest::keyClick(window_, key);
}

bool QuickHarness::wheel(QQuickItem* item, int notches) {
    if (!waitUntilReady(item)) {
        return false;
    }
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    const QPointF global = window_->mapToGlobal(centre);
    // One notch is 120 in the angle delta, so notches of -3 sends three events of -120 each. Zero
    // sends none and still returns true.
    const int step =
        notches > 0 ? QWheelEvent::DefaultDeltasPerStep : -QWheelEvent::DefaultDeltasPerStep;
    for (int i = 0; i < std::abs(notches); ++i) {
        QWheelEvent event(centre, global, QPoint(), QPoint(0, step), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // A view works out the wheel's speed from the time between turns:
        // a fifth of a second, as a person turns it.
        wheelTime_ += 200;
        // The time runs on across calls, so turns stay in order: three turns are stamped 200, 400
        // and 600, and the next call starts at 800.
        event.setTimestamp(wheelTime_);
        QCoreApplication::sendEvent(window_, &event);
    }
    return true;
}

bool QuickHarness::drag(QQuickItem* item, double dx, int steps) {
    if (!waitUntilReady(item)) {
        return false;
    }
    const QPointF start = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mousePress(window_, Qt::LeftButton, Qt::NoModifier, start.toPoint());
    // The moves are evenly spaced and the last one lands on the release point: dx 90 in 3 steps
    // moves to 30, 60 and 90 from the centre.
    for (int i = 1; i <= steps; ++i) {
        const QPointF at(start.x() + dx * i / steps, start.y());
        QTest::mouseMove(window_, at.toPoint());
    }
    QTest::mouseRelease(window_, Qt::LeftButton, Qt::NoModifier,
                        QPointF(start.x() + dx, start.y()).toPoint());
    return true;
}

bool QuickHarness::waitFor(const std::function<bool()>& condition, int timeoutMs) {
    return QTest::qWaitFor(condition, timeoutMs);
}

QString QuickHarness::saveScreenshot(const QString& name) {
    return saveScreenshotOf(*window_, name);
}

QString QuickHarness::saveScreenshotOf(QQuickWindow& window, const QString& name) {
    const QString folder = QStringLiteral(TANDIQ_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/") + name + QStringLiteral(".png");
    const QImage image = window.grabWindow();
    image.save(path);
    return path;
}

}  // namespace tandiq::testing
