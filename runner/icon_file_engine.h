#pragma once

#include <QIconEngine>
#include <QString>

namespace tandiq::runner {

// An icon drawn from an image file of several sizes (an icon file), read
// each time a picture is asked for and never kept decoded. A window manager
// takes its own copy of a window's icon when the icon is set, and a headless
// window never asks for one, so the program holds no picture of it.
// Only the normal look is drawn: a window's icon has no other.
class IconFileEngine : public QIconEngine {
public:
    explicit IconFileEngine(QString path);

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
    QString key() const override;
    QIconEngine* clone() const override;

private:
    // The index of the file's image that best draws `size`: the smallest
    // that is at least as large, else the largest; -1 for none.
    int imageFor(const QSize& size) const;

    QString path_;
};

}  // namespace tandiq::runner
