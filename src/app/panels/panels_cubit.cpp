/*
 * Changes pane sizes by copying the current state, replacing one field and emitting the copy.
 */
#include "app/panels/panels_cubit.h"

#include <algorithm>

namespace tandiq {

PanelsState PanelsState::with(std::optional<bool> newSidebarCollapsed,
                              std::optional<double> newSidebarWidth,
                              std::optional<bool> newTranscriptCollapsed,
                              std::optional<double> newTranscriptWidth) const {
    PanelsState copy = *this;
    // Only nullopt keeps the old value; a given false does replace it.
    copy.sidebarCollapsed = newSidebarCollapsed.value_or(sidebarCollapsed);
    copy.sidebarWidth = newSidebarWidth.value_or(sidebarWidth);
    copy.transcriptCollapsed = newTranscriptCollapsed.value_or(transcriptCollapsed);
    copy.transcriptWidth = newTranscriptWidth.value_or(transcriptWidth);
    return copy;
}

std::shared_ptr<PanelsCubit> PanelsCubit::create() {
    return std::shared_ptr<PanelsCubit>(new PanelsCubit());
}

PanelsCubit::PanelsCubit() : Cubit(PanelsState{}) {}

void PanelsCubit::toggleSidebar() {
    emit(state().with(!state().sidebarCollapsed));
}

void PanelsCubit::setSidebarWidth(double width) {
    // Arguments are positional, and nullopt skips the collapsed flag. A width of 500 is stored as
    // 360, one of 100 as 160.
    emit(state().with(std::nullopt, std::clamp(width, kSidebarMin, kSidebarMax)));
}

void PanelsCubit::toggleTranscript() {
    emit(state().with(std::nullopt, std::nullopt, !state().transcriptCollapsed));
}

void PanelsCubit::setTranscriptWidth(double width) {
    emit(state().with(std::nullopt, std::nullopt, std::nullopt,
                      std::clamp(width, kTranscriptMin, kTranscriptMax)));
}

double PanelsCubit::fit(double desired, double available, double reserve, double minimum) {
    // `std::clamp` needs its bounds in order, hence the max. For desired 340, reserve 300 and
    // minimum 240, 700 available gives an upper bound of 400 and returns 340; 500 available leaves
    // 200, raised to 240, and returns 240.
    const double upper = std::max(available - reserve, minimum);
    return std::clamp(desired, minimum, upper);
}

}  // namespace tandiq
