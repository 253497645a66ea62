// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "EmbeddedPictures.h"

#include <QResource>

namespace {

Picture embedded(Picture::Kind kind, const QString &path)
{
    const QResource resource(path);
    if (!resource.isValid()) {
        qWarning("Picture %s is missing from the program", qUtf8Printable(path));
        return Picture();
    }
    // The art is stored uncompressed, so the picture reads the bytes where they lie.
    const QByteArray bytes = resource.compressionAlgorithm() == QResource::NoCompression
        ? QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size())
        : resource.uncompressedData();
    return Picture::load(kind, bytes, path);
}

} // namespace

namespace EmbeddedPictures {

Picture task(int number)
{
    return embedded(Picture::Kind::Jpeg, QStringLiteral(":/pictures/task%1.jpg").arg(number));
}

Picture digit(int digit)
{
    return embedded(Picture::Kind::Gif, QStringLiteral(":/pictures/digit%1.gif").arg(digit));
}

Picture mascot()
{
    return embedded(Picture::Kind::Gif, QStringLiteral(":/pictures/owl.gif"));
}

} // namespace EmbeddedPictures
