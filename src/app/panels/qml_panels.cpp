#include "app/panels/qml_panels.h"

#include "core/async/detach.h"

namespace tandiq {

QmlPanels::QmlPanels(std::shared_ptr<PanelsCubit> cubit, QObject* parent)
    : QObject(parent),
      binding_(std::move(cubit), [this](const PanelsState& state) { show(state); }),
      shown_(binding_.state()) {}

QmlPanels::~QmlPanels() = default;

void QmlPanels::show(const PanelsState& state) {
    const PanelsState previous = shown_;
    shown_ = state;
    if (previous.sidebarCollapsed != state.sidebarCollapsed)
        Q_EMIT sidebarCollapsedChanged();
    if (previous.sidebarWidth != state.sidebarWidth)
        Q_EMIT sidebarWidthChanged();
    if (previous.transcriptCollapsed != state.transcriptCollapsed) {
        Q_EMIT transcriptCollapsedChanged();
    }
    if (previous.transcriptWidth != state.transcriptWidth)
        Q_EMIT transcriptWidthChanged();
}

void QmlPanels::toggleSidebar() {
    binding_.cubit().toggleSidebar();
}
void QmlPanels::setSidebarWidth(double width) {
    binding_.cubit().setSidebarWidth(width);
}
void QmlPanels::toggleTranscript() {
    binding_.cubit().toggleTranscript();
}
void QmlPanels::setTranscriptWidth(double width) {
    binding_.cubit().setTranscriptWidth(width);
}

double QmlPanels::fit(double desired, double available, double reserve, double minimum) const {
    return PanelsCubit::fit(desired, available, reserve, minimum);
}

QmlPanelsProvider::~QmlPanelsProvider() {
    if (panels_) {
        detach(panels_->cubit()->close());
    }
}

QmlPanels* QmlPanelsProvider::panels() {
    if (!panels_) {
        panels_ = new QmlPanels(PanelsCubit::create(), this);
    }
    return panels_;
}

}  // namespace tandiq
