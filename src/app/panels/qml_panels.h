#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <memory>

#include "app/panels/panels_cubit.h"
#include "core/async/cubit_binding.h"

namespace tandiq::qml {

// The window's pane sizes for QML. Each field has its own change signal,
// raised only when that field changed, so a view rebuilds only for the
// field it shows. The application root creates the holder the first time a
// screen asks for it and closes it when the root goes away.
class Panels : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application root provides the panels")
    Q_PROPERTY(bool sidebarCollapsed READ sidebarCollapsed NOTIFY sidebarCollapsedChanged)
    Q_PROPERTY(double sidebarWidth READ sidebarWidth NOTIFY sidebarWidthChanged)
    Q_PROPERTY(bool transcriptCollapsed READ transcriptCollapsed NOTIFY transcriptCollapsedChanged)
    Q_PROPERTY(double transcriptWidth READ transcriptWidth NOTIFY transcriptWidthChanged)

public:
    explicit Panels(std::shared_ptr<PanelsCubit> cubit, QObject* parent = nullptr);
    ~Panels() override;

    bool sidebarCollapsed() const { return shown_.sidebarCollapsed; }
    double sidebarWidth() const { return shown_.sidebarWidth; }
    bool transcriptCollapsed() const { return shown_.transcriptCollapsed; }
    double transcriptWidth() const { return shown_.transcriptWidth; }

    Q_INVOKABLE void toggleSidebar();
    Q_INVOKABLE void setSidebarWidth(double width);
    Q_INVOKABLE void toggleTranscript();
    Q_INVOKABLE void setTranscriptWidth(double width);
    Q_INVOKABLE double fit(double desired, double available, double reserve, double minimum) const;

    const std::shared_ptr<PanelsCubit>& cubit() const { return binding_.cubitPtr(); }

Q_SIGNALS:
    void sidebarCollapsedChanged();
    void sidebarWidthChanged();
    void transcriptCollapsedChanged();
    void transcriptWidthChanged();

private:
    void show(const PanelsState& state);

    CubitBinding<PanelsCubit> binding_;
    PanelsState shown_;
};

// Creates the panels holder on the first request and closes it with itself.
class PanelsProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tandiq::qml::Panels* panels READ panels CONSTANT)

public:
    using QObject::QObject;
    ~PanelsProvider() override;

    Panels* panels();
    bool created() const { return panels_ != nullptr; }

private:
    Panels* panels_ = nullptr;
};

}  // namespace tandiq::qml
