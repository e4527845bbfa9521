/*
 * Passes QML's requests to the panels cubit and turns each published state into signals for the
 * fields that differ. The provider makes the holder on demand and closes its cubit at the end.
 */
#include "app/panels/qml_panels.h"

#include "core/async/detach.h"

namespace tandiq::qml {

Panels::Panels(std::shared_ptr<PanelsCubit> cubit, QObject* parent)
    : QObject(parent),
      binding_(std::move(cubit), [this](const PanelsState& state) { show(state); }),
      shown_(binding_.state()) {}

Panels::~Panels() = default;

void Panels::show(const PanelsState& state) {
    // The whole state is replaced before the first signal, so a handler reading another field gets
    // its new value too; the comparisons need this old copy.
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

void Panels::toggleSidebar() {
    binding_.cubit().toggleSidebar();
}
void Panels::setSidebarWidth(double width) {
    binding_.cubit().setSidebarWidth(width);
}
void Panels::toggleTranscript() {
    binding_.cubit().toggleTranscript();
}
void Panels::setTranscriptWidth(double width) {
    binding_.cubit().setTranscriptWidth(width);
}

double Panels::fit(double desired, double available, double reserve, double minimum) const {
    return PanelsCubit::fit(desired, available, reserve, minimum);
}

PanelsProvider::~PanelsProvider() {
    if (panels_) {
        // Still valid here: the panels are a child, deleted by the QObject destructor after this
        // body. The close is not waited for.
        detach(panels_->cubit()->close());
    }
}

Panels* PanelsProvider::panels() {
    if (!panels_) {
        panels_ = new Panels(PanelsCubit::create(), this);
    }
    return panels_;
}

}  // namespace tandiq::qml
