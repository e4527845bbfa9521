/*
 * Sets up the messenger, registrars and argument array, and starts the application through a
 * queued call to its entry function.
 */
#include "engine/host/engine.h"

#include <QMetaObject>

namespace tandiq::host {

Engine::Engine(QStringList arguments)
    : messenger_(std::make_unique<EventLoopMessenger>()),
      pluginRegistrar_(std::make_unique<channel::PluginRegistrar>(*messenger_)) {
    for (const QString& argument : arguments) {
        arguments_.push_back(argument.toUtf8());
    }
    // argv_ points into these byte arrays, so arguments_ must not change from here on.
    for (QByteArray& argument : arguments_) {
        argv_.push_back(argument.data());
    }
    // The closing null is not counted: two arguments give three entries and a count of 2.
    argv_.push_back(nullptr);
}

Engine::~Engine() {
    appHandle_.reset();
    // Popping fixes the order as newest first, which clearing the vector would not promise.
    while (!pluginHandles_.empty()) {
        pluginHandles_.pop_back();
    }
    pluginRegistrar_.reset();
    messenger_.reset();
}

TandiqPluginRegistrarRef Engine::registrarFor(const std::string& pluginName) {
    for (auto& [name, handle] : pluginHandles_) {
        if (name == pluginName) {
            return handle->ref();
        }
    }
    pluginHandles_.emplace_back(pluginName,
                                std::make_unique<channel::PluginRegistrarHandle>(*messenger_));
    return pluginHandles_.back().second->ref();
}

bool Engine::startApplication(const QString& libraryPath) {
    if (appHandle_) {
        error_ = QStringLiteral("The application is already started");
        return false;
    }
    if (!appLibrary_.load(libraryPath)) {
        error_ = appLibrary_.errorString();
        return false;
    }
    // Set only once the library has loaded, so a failed attempt can be repeated while a successful
    // one blocks the next.
    appHandle_ = std::make_unique<channel::PluginRegistrarHandle>(*messenger_);
    QMetaObject::invokeMethod(
        &postContext_,
        [this, entry = appLibrary_.entry()]() {
            entry(static_cast<int>(argv_.size() - 1), argv_.data(), appHandle_->ref());
        },
        Qt::QueuedConnection);
    error_.clear();
    return true;
}

}  // namespace tandiq::host
