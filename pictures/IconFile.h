// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// Reads a Windows icon file (.ico) from memory without Qt's image plug-ins, whose loading costs
// the start-up more than the whole icon: each image stored as a bitmap of 1, 4, 8, 24 or 32 bits
// per pixel, as ARGB32. A pixel set in the icon's AND mask is transparent; a 32-bit image with
// an alpha channel of its own takes its alpha from that instead. Images stored as PNG are left
// out. Damaged bytes give the images read before them and one line on stderr that names the icon.
namespace IconFile {

QList<QImage> images(const QByteArray &bytes, const QString &name);

} // namespace IconFile
