#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QUrl>
#include <memory>

#include "core/navigation/page_match.h"
#include "core/navigation/page_registry.h"

namespace tandiq {

// One page on the screen: what the router matched for it and, for pages that
// have one, the state holder of this visit. The router makes a scope when the
// page is shown and closes it when the page leaves; the holder is made at
// once or when the page first reads `holder`, and closed with the scope.
class PageScope : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The router makes page scopes")
    Q_PROPERTY(QString page READ page CONSTANT)
    Q_PROPERTY(QString key READ key CONSTANT)
    Q_PROPERTY(QUrl component READ component CONSTANT)
    Q_PROPERTY(qint64 id READ id CONSTANT)
    Q_PROPERTY(QObject* holder READ holder CONSTANT)
    Q_PROPERTY(bool closed READ isClosed NOTIFY closedChanged)

public:
    PageScope(PageMatch match, const PageSpec* spec, QObject* parent = nullptr);
    ~PageScope() override;

    QString page() const { return match_.page; }
    QString key() const { return match_.key; }
    QUrl component() const { return component_; }
    qint64 id() const { return match_.id(); }
    const PageMatch& match() const { return match_; }

    // The holder's view model; made on the first read (null for a page
    // without a holder, and after the scope closed).
    QObject* holder();
    bool hasHolder() const { return holder_ != nullptr; }
    bool isClosed() const { return closed_; }

    // Closes the holder, if one was made; later reads of `holder` make none.
    void close();

    // Asks the router to go to `location` (a page's own navigation); a
    // closed page asks nothing.
    Q_INVOKABLE void go(const QString& location);

Q_SIGNALS:
    void closedChanged();
    void goRequested(const QString& location);

private:
    PageMatch match_;
    QUrl component_;
    std::optional<PageHolderSpec> holderSpec_;
    std::unique_ptr<PageHolder> holder_;
    bool closed_ = false;
};

}  // namespace tandiq
