#include "core/ui/style/icon_artwork.h"

#include <QCache>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <memory>
#include <mutex>

namespace tandiq::icon_artwork {
namespace {

// Room for every icon in each of the few colours the theme uses; anything
// beyond evicts the drawing used least recently.
constexpr int kKeptDrawings = 128;

QString folder() {
    return QStringLiteral(":/tandiq/icons");
}

const QSet<QString>& knownNames() {
    static const QSet<QString> names = [] {
        QSet<QString> found;
        // Without a name filter: a filter is a pattern, and start-up would
        // bring in the expression engine only for it.
        const QStringList files = QDir(folder()).entryList(QDir::Files);
        for (const QString& file : files) {
            if (file.endsWith(QStringLiteral(".svg"))) {
                found.insert(file.chopped(4));
            }
        }
        return found;
    }();
    return names;
}

// Render threads of several windows may paint at once, and a renderer keeps
// state while it draws: one lock covers the cache and the drawing.
struct Drawings {
    std::mutex mutex;
    QCache<QString, QSvgRenderer> byNameAndColor{kKeptDrawings};
};

Drawings& drawings() {
    static Drawings instance;
    return instance;
}

std::unique_ptr<QSvgRenderer> parse(const QString& name, const QString& rgb) {
    QFile file(resourcePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    QByteArray svg = file.readAll();
    svg.replace("currentColor", rgb.toLatin1());
    auto renderer = std::make_unique<QSvgRenderer>(svg);
    if (!renderer->isValid()) {
        return nullptr;
    }
    return renderer;
}

}  // namespace

QString resourcePath(const QString& name) {
    return folder() + QLatin1Char('/') + name + QStringLiteral(".svg");
}

bool exists(const QString& name) {
    return knownNames().contains(name);
}

void paint(QPainter& painter, const QString& name, const QColor& color, const QRectF& bounds) {
    if (!exists(name) || bounds.isEmpty() || color.alpha() == 0) {
        return;
    }
    // The drawing is parsed in the opaque colour and the alpha is applied as
    // opacity: each file has at most one stroked and one filled path, so the
    // result is the same as stroking in the translucent colour, and a faded
    // icon shares the drawing of its opaque colour.
    const QString rgb = color.name(QColor::HexRgb);
    const QString key = name + QLatin1Char(' ') + rgb;
    Drawings& kept = drawings();
    const std::lock_guard lock(kept.mutex);
    QSvgRenderer* renderer = kept.byNameAndColor.object(key);
    if (renderer == nullptr) {
        std::unique_ptr<QSvgRenderer> parsed = parse(name, rgb);
        if (parsed == nullptr) {
            return;
        }
        renderer = parsed.release();
        kept.byNameAndColor.insert(key, renderer);
    }
    painter.save();
    painter.setOpacity(painter.opacity() * color.alphaF());
    renderer->render(&painter, bounds);
    painter.restore();
}

}  // namespace tandiq::icon_artwork
