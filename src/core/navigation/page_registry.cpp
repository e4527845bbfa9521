/*
 * Keeps page entries in a map keyed by page name, where registering a name again replaces its
 * entry.
 */
#include "core/navigation/page_registry.h"

namespace tandiq {

void PageRegistry::set(const QString& page, PageSpec spec) {
    pages_[page] = std::move(spec);
}

// With module "Shell" and page "Home" the component becomes qrc:/tandiq/Tandiq/Shell/Home.qml.
void PageRegistry::setModulePage(const QString& qmlModule, const QString& page,
                                 std::optional<PageHolderSpec> holder) {
    set(page, PageSpec{QUrl(QStringLiteral("qrc:/tandiq/Tandiq/") + qmlModule + QLatin1Char('/') +
                            page + QStringLiteral(".qml")),
                       std::move(holder)});
}

const PageSpec* PageRegistry::find(const QString& page) const {
    const auto found = pages_.find(page);
    // Points into the map: adding other pages leaves it valid, while setting this page again
    // changes what it shows.
    return found == pages_.end() ? nullptr : &found->second;
}

}  // namespace tandiq
