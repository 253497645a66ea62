// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "EmbeddedPictures.h"

#include "IconFile.h"

#include <QPixmap>

#include <QResource>

namespace {

QByteArray resourceBytes(const QString &path)
{
    const QResource resource(path);
    if (!resource.isValid()) {
        qWarning("Picture %s is missing from the program", qUtf8Printable(path));
        return QByteArray();
    }
    // The art is stored uncompressed, so the picture reads the bytes where they lie.
    return resource.compressionAlgorithm() == QResource::NoCompression
        ? QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size())
        : resource.uncompressedData();
}

// The picture in name.suffix, with its double in name@2x.suffix.
Picture embedded(Picture::Kind kind, const QString &name, const QString &suffix)
{
    const QString path = QStringLiteral(":/pictures/") + name + QLatin1Char('.') + suffix;
    const QByteArray bytes = resourceBytes(path);
    if (bytes.isEmpty())
        return Picture();
    return Picture::load(kind, bytes, path,
                         resourceBytes(QStringLiteral(":/pictures/") + name + QStringLiteral("@2x.") + suffix));
}

} // namespace

namespace EmbeddedPictures {

Picture task(int number)
{
    return embedded(Picture::Kind::Jpeg, QStringLiteral("task%1").arg(number), QStringLiteral("jpg"));
}

Picture digit(int digit)
{
    return embedded(Picture::Kind::Gif, QStringLiteral("digit%1").arg(digit), QStringLiteral("gif"));
}

Picture mascot()
{
    return embedded(Picture::Kind::Gif, QStringLiteral("owl"), QStringLiteral("gif"));
}

QIcon windowIcon()
{
    const QString path = QStringLiteral(":/drobi.ico");
    QIcon icon;
    for (const QImage &image : IconFile::images(resourceBytes(path), path))
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

} // namespace EmbeddedPictures
