#include "platform/pictures.h"

#include "platform/embedded_pixels.h"

#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPixmap>
#include <QtMath>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace kalvo {

QImage ReadPicture(const QString& file) {
    QImageReader reader(file, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QImage EmbeddedPicture(const char* name) {
    for (const EmbeddedPixels& p : EmbeddedPictures())
        if (std::strcmp(p.name, name) == 0)
            return QImage(reinterpret_cast<const uchar*>(p.pixels), p.width, p.height, p.width * 4,
                          QImage::Format_ARGB32_Premultiplied);
    return QImage();
}

namespace {

// As QIcon::addFile adds a picture file: the picture, and on a screen of a ratio above 1 the
// version for the nearest whole ratio at or above it that is there ("@2x" for 1.5 and 2).
void AddPictureFile(QIcon& icon, const QString& file) {
    const QImage picture = ReadPicture(file);
    if (picture.isNull())
        return;
    icon.addPixmap(QPixmap::fromImage(picture));
    const qreal ratio = qApp->devicePixelRatio();
    static const bool noSharper = !qEnvironmentVariableIsEmpty("QT_HIGHDPI_DISABLE_2X_IMAGE_LOADING");
    if (!(ratio > 1.0) || noSharper || !file.endsWith(QLatin1String(".png")))
        return;
    const QString stem = file.chopped(4);
    for (int n = std::min(qCeil(ratio), 9); n > 1; --n) {
        const QString sharper = stem + QStringLiteral("@%1x.png").arg(n);
        if (QFile::exists(sharper)) {
            const QImage sharp = ReadPicture(sharper);
            if (!sharp.isNull())
                icon.addPixmap(QPixmap::fromImage(sharp));
            return;
        }
    }
}

// Hands every request to the icon that Qt makes from the files, made at the first request. Each
// request goes to that icon's own engine with the same arguments, so what is drawn is exactly
// what the plain icon would draw.
class LazyFileIconEngine final : public QIconEngine {
  public:
    explicit LazyFileIconEngine(QStringList files) : files_(std::move(files)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    // At a ratio of 1 the icon hands the request on unchanged. A ratio above 1 comes here with the
    // size in device pixels; given back in window units with the ratio, the icon asks its engine
    // for the same device size again.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        if (!(scale > 1.0))
            return pixmap(size, mode, state);
        return icon().pixmap((QSizeF(size) / scale).toSize(), scale, mode, state);
    }

    // The size of the picture that a request of this size gives: the best match, scaled down to
    // fit. The icon's own answer would apply the screen's ratio a second time.
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QPixmap picture = pixmap(size, mode, state);
        return picture.isNull() ? QSize() : picture.size();
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // Asked at once by the window and the buttons the icon is given to, so it is answered without
    // reading the pictures: an icon is null when none of its files is there. A file that is there
    // but holds no picture shows as null once the icon has been read.
    bool isNull() override {
        if (icon_)
            return icon_->isNull();
        return std::none_of(files_.cbegin(), files_.cend(),
                            [](const QString& f) { return QFile::exists(f); });
    }
    QString key() const override { return QStringLiteral("kalvo-lazy-file"); }
    QIconEngine* clone() const override { return new LazyFileIconEngine(*this); }

  private:
    const QIcon& icon() {
        if (!icon_) {
            icon_.emplace();
            for (const QString& file : files_)
                AddPictureFile(*icon_, file);
        }
        return *icon_;
    }

    QStringList files_;
    std::optional<QIcon> icon_;
};

} // namespace

QIcon LazyIcon(const QStringList& files) {
    return QIcon(new LazyFileIconEngine(files));
}

} // namespace kalvo
