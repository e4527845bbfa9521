/*
 * Keeps the page scopes of a navigator as list rows and turns a new set of matches into changes at
 * the top of the stack. show() does all the changing, and clear() is show() without matches. It
 * measures the common bottom part, removes what lies above it, appends the new pages and then
 * emits the signals that follow. The model is the parent of its scopes and closes each one before
 * it is deleted.
 */
#include "app/router/page_stack_model.h"

namespace tandiq {

PageStackModel::PageStackModel(QObject* parent) : QAbstractListModel(parent) {}

PageStackModel::~PageStackModel() {
    // Deletion through the QObject parent alone would not call close() on the scopes.
    clear();
}

int PageStackModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(pages_.size());
}

QVariant PageStackModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    // checkIndex() has already refused invalid, foreign and out-of-range indexes, so the row is
    // within the list.
    PageScope* scope = pages_.at(index.row());
    switch (role) {
        case ScopeRole:
            return QVariant::fromValue(scope);
        case PageRole:
            return scope->page();
        case KeyRole:
            return scope->key();
        case ComponentRole:
            return scope->component();
        case IsTopRole:
            return index.row() == pages_.size() - 1;
        default:
            return {};
    }
}

QHash<int, QByteArray> PageStackModel::roleNames() const {
    return {{ScopeRole, "scope"},
            {PageRole, "page"},
            {KeyRole, "key"},
            {ComponentRole, "component"},
            {IsTopRole, "isTop"}};
}

QStringList PageStackModel::keys() const {
    QStringList keys;
    for (const PageScope* scope : pages_) {
        keys << scope->key();
    }
    return keys;
}

void PageStackModel::show(const QList<PageMatch>& matches,
                          const std::function<const PageSpec*(const QString&)>& specFor) {
    // Only compared at the end, never used again. A removed scope lives on until its deferred
    // deletion, so a new one cannot take its address and pass for it.
    PageScope* const previousTop = top();
    const int previousCount = rowCount();
    // Pages are kept only as a common bottom part of both stacks, as a
    // navigator keeps the pages whose keys did not change.
    qsizetype kept = 0;
    // From "/history/7" to "/history/9" the keys "/history" agree and kept is 1, so just the
    // detail page is replaced. From "/history" to "/practice/history" the bottom keys differ, kept
    // is 0 and the whole stack goes.
    while (kept < pages_.size() && kept < matches.size() &&
           pages_[kept]->key() == matches[kept].key && pages_[kept]->page() == matches[kept].page) {
        ++kept;
    }
    if (kept < pages_.size()) {
        beginRemoveRows(QModelIndex(), static_cast<int>(kept), static_cast<int>(pages_.size() - 1));
        // Copied out because the list has to shrink between beginRemoveRows() and endRemoveRows().
        // The scopes are closed only after that, when the model no longer has rows for them.
        const QList<PageScope*> leaving = pages_.mid(kept);
        pages_.resize(kept);
        endRemoveRows();
        // The top page leaves first, as a navigator pops from the top.
        for (auto it = leaving.rbegin(); it != leaving.rend(); ++it) {
            (*it)->close();
            (*it)->deleteLater();
        }
    }
    if (kept < matches.size()) {
        beginInsertRows(QModelIndex(), static_cast<int>(kept),
                        static_cast<int>(matches.size() - 1));
        for (qsizetype i = kept; i < matches.size(); ++i) {
            auto* scope = new PageScope(matches[i], specFor(matches[i].page), this);
            // Passed on directly; the router's connection to the model's signal is the queued one,
            // so show() does not run inside the page's own handler.
            connect(scope, &PageScope::goRequested, this, &PageStackModel::goRequested);
            pages_.append(scope);
        }
        endInsertRows();
    }
    if (kept > 0 && !pages_.isEmpty()) {
        // The row that was on top may no longer be, and the other way round.
        const QModelIndex first = index(0);
        // Only kept rows need this, since inserted rows are read afresh. With kept at 0 the last
        // row would be -1, hence the test above.
        const QModelIndex last = index(static_cast<int>(kept - 1));
        Q_EMIT dataChanged(first, last, {IsTopRole});
    }
    if (previousCount != rowCount()) {
        Q_EMIT countChanged();
    }
    if (previousTop != top()) {
        Q_EMIT topChanged();
    }
}

void PageStackModel::clear() {
    // With no matches there is no page to add, so this function is never called.
    show({}, [](const QString&) { return nullptr; });
}

}  // namespace tandiq
