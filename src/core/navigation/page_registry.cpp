#include "core/navigation/page_registry.h"

namespace tandiq {

void PageRegistry::set(const QString& page, PageSpec spec) {
    pages_[page] = std::move(spec);
}

const PageSpec* PageRegistry::find(const QString& page) const {
    const auto found = pages_.find(page);
    return found == pages_.end() ? nullptr : &found->second;
}

}  // namespace tandiq
