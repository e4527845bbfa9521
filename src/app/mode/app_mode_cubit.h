#pragma once

#include <memory>
#include <optional>

#include "app/mode/app_mode.h"
#include "core/async/cubit.h"

namespace tandiq {

// The app-wide mode holder: no mode at creation, set by the mode picker,
// cleared on sign-out and on every account switch. Held in memory only.
class AppModeCubit final : public Cubit<std::optional<AppMode>> {
public:
    static std::shared_ptr<AppModeCubit> create();

    void setMode(AppMode mode);
    void clear();

private:
    AppModeCubit();
};

}  // namespace tandiq
