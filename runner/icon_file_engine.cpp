/*
 * Draws an icon straight from an image file that may hold several sizes. A request opens the file
 * anew: the sizes are listed, imageFor() picks an index among them, and pixmap() decodes that
 * image. paint() goes through pixmap() as well. The path is the only state, so a clone is simply
 * another engine on the same path.
 */
#include "runner/icon_file_engine.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

namespace tandiq::runner {
namespace {

// The size of each image of the file, in the file's order.
QList<QSize> imageSizes(const QString& path) {
    QList<QSize> sizes;
    QImageReader reader(path);
    if (!reader.canRead()) {
        return sizes;
    }
    // The count is 0 for a format that cannot tell it, and the first image is still worth trying.
    const int count = std::max(reader.imageCount(), 1);
    for (int i = 0; i < count; ++i) {
        // The reader already stands at the first image, so a format that cannot jump still gives
        // one size. Stopping at a failed jump keeps list positions equal to image indexes.
        if (i > 0 && !reader.jumpToImage(i)) {
            break;
        }
        sizes.append(reader.size());
    }
    return sizes;
}

bool covers(const QSize& image, const QSize& wanted) {
    return image.width() >= wanted.width() && image.height() >= wanted.height();
}

qint64 area(const QSize& size) {
    // Widened before multiplying, so that large sides do not overflow int.
    return qint64(size.width()) * size.height();
}

}  // namespace

IconFileEngine::IconFileEngine(QString path) : path_(std::move(path)) {}

QList<QSize> IconFileEngine::availableSizes(QIcon::Mode, QIcon::State) {
    QList<QSize> sizes;
    for (const QSize& size : imageSizes(path_)) {
        if (!sizes.contains(size)) {
            sizes.append(size);
        }
    }
    return sizes;
}

int IconFileEngine::imageFor(const QSize& size) const {
    const QList<QSize> sizes = imageSizes(path_);
    int best = -1;
    for (int i = 0; i < sizes.size(); ++i) {
        if (best < 0) {
            best = i;
            continue;
        }
        const bool fits = covers(sizes[i], size);
        const bool bestFits = covers(sizes[best], size);
        // A covering image beats one that is too small; among covering ones the smaller wins,
        // among the others the larger, and a tie keeps the earlier. With 16, 32, 48 and 256 in the
        // file, a request for 40 moves from 16 to 32 to 48 and stays there, while 300 ends at 256.
        if ((fits && (!bestFits || area(sizes[i]) < area(sizes[best]))) ||
            (!fits && !bestFits && area(sizes[i]) > area(sizes[best]))) {
            best = i;
        }
    }
    return best;
}

QSize IconFileEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    const int index = imageFor(size);
    if (index < 0) {
        return {};
    }
    const QSize image = imageSizes(path_).at(index);
    // Shrinks but never enlarges: a 48x48 image asked for 32x20 gives 20x20, and asked for 64x64
    // it stays 48x48.
    return covers(image, size) ? image.scaled(size, Qt::KeepAspectRatio) : image;
}

QPixmap IconFileEngine::pixmap(const QSize& size, QIcon::Mode, QIcon::State) {
    const int index = imageFor(size);
    if (index < 0) {
        return {};
    }
    QImageReader reader(path_);
    if (index > 0 && !reader.jumpToImage(index)) {
        return {};
    }
    QImage image = reader.read();
    if (covers(image.size(), size) && image.size() != size) {
        image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return QPixmap::fromImage(std::move(image));
}

void IconFileEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                           QIcon::State state) {
    // The picture is requested in device pixels, so a 32-unit square at ratio 1.5 asks for 48 and
    // stays sharp.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    const QPixmap picture = pixmap(rect.size() * ratio, mode, state);
    QSize drawn = picture.size() / ratio;
    // Fitted in logical units, which also enlarges an image smaller than the rectangle, as
    // pixmap() does not.
    drawn.scale(rect.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(), drawn);
    target.moveCenter(rect.center());
    painter->drawPixmap(target, picture);
}

bool IconFileEngine::isNull() {
    // Tests only that the file is there; one that cannot be decoded is not null but gives an empty
    // pixmap.
    return !QFile::exists(path_);
}

QString IconFileEngine::key() const {
    return QStringLiteral("IconFileEngine");
}

QIconEngine* IconFileEngine::clone() const {
    return new IconFileEngine(path_);
}

}  // namespace tandiq::runner
