#pragma once

#include <memory>
#include <optional>

#include "core/async/cubit.h"

namespace tandiq {

// The sizes of the window's two resizable panes, held in memory only.
struct PanelsState {
    bool sidebarCollapsed = false;
    double sidebarWidth = 212;
    bool transcriptCollapsed = true;
    double transcriptWidth = 340;

    // A copy in which each given field replaces the old value.
    PanelsState with(std::optional<bool> newSidebarCollapsed = std::nullopt,
                     std::optional<double> newSidebarWidth = std::nullopt,
                     std::optional<bool> newTranscriptCollapsed = std::nullopt,
                     std::optional<double> newTranscriptWidth = std::nullopt) const;

    bool operator==(const PanelsState&) const = default;
};

// Whether each pane is collapsed and how wide the user dragged it, with the
// limits of each width. Every operation publishes a new state, also when no
// value changed. The application root owns the one instance.
class PanelsCubit final : public Cubit<PanelsState> {
public:
    static constexpr double kSidebarMin = 160;
    static constexpr double kSidebarMax = 360;
    static constexpr double kTranscriptMin = 240;
    static constexpr double kTranscriptMax = 640;

    static std::shared_ptr<PanelsCubit> create();

    void toggleSidebar();
    void setSidebarWidth(double width);
    void toggleTranscript();
    void setTranscriptWidth(double width);

    // The width to show for a pane that wants `desired`: at most `available`
    // less `reserve` (the room the content beside it keeps), but never less
    // than `minimum`, which wins over the reserve.
    static double fit(double desired, double available, double reserve, double minimum);

private:
    PanelsCubit();
};

}  // namespace tandiq
