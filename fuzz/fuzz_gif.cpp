// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes given to the GIF loader: loading, the bitmap and the transparent bitmap must neither
// crash, leak nor end the program.

#include "Picture.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // A damaged picture writes one line; millions of them would only slow the fuzzer down.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Picture picture = Picture::load(Picture::Kind::Gif, bytes, QStringLiteral("fuzz.gif"));
    picture.bitmap();
    picture.transparentBitmap();
    return 0;
}
