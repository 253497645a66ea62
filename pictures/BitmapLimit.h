// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

// The largest bitmap a decoder makes: 256 MB at 32 bits a pixel, the most Qt's own image reader
// allocates by default. A few bytes of header can claim a picture far larger than that; a decoder
// takes such a picture as damage before anything allocates for it.
namespace BitmapLimit {

constexpr qint64 bytes = qint64(256) * 1024 * 1024;

constexpr bool allows(qint64 width, qint64 height)
{
    return width * height * 4 <= bytes;
}

} // namespace BitmapLimit
