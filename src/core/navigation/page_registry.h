#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <QCoroTask>

#include "core/navigation/page_match.h"

namespace tandiq {

// The state holder of one visit of a page: made when the page shows (at once
// or on its first request), closed when the page leaves the screen.
class PageHolder {
public:
    virtual ~PageHolder() = default;
    // What the page's QML reads: the holder's view model (owned by the holder).
    virtual QObject* viewModel() = 0;
    virtual QCoro::Task<> close() = 0;
};

struct PageHolderSpec {
    // Made as soon as the page is shown rather than on its first request.
    bool createAtOnce = false;
    // Makes the holder for the page's match and starts its loading without
    // waiting for it.
    std::function<std::unique_ptr<PageHolder>(const PageMatch&)> create;
};

// How a page of the route table is shown: its QML component and, for pages
// that have one, the state holder each visit makes.
struct PageSpec {
    QUrl component;
    std::optional<PageHolderSpec> holder;
};

// The screens of the route table's pages. The application registers one per
// page name; a feature replaces its page's entry when its screen lands.
class PageRegistry {
public:
    void set(const QString& page, PageSpec spec);
    // Registers one of the pages of a QML module (a feature's or the
    // shell's): the component `page`.qml of Tandiq.`qmlModule`, and the holder
    // each visit makes for pages that have one.
    void setModulePage(const QString& qmlModule, const QString& page,
                       std::optional<PageHolderSpec> holder = std::nullopt);
    // The page's entry, or null when none is registered.
    const PageSpec* find(const QString& page) const;

private:
    std::map<QString, PageSpec> pages_;
};

}  // namespace tandiq
