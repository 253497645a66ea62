// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes given to the JPEG loader: loading, decoding in full and in reduced colours, and the
// transparent bitmap must neither crash, leak nor end the program.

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
    const Picture full = Picture::load(Picture::Kind::Jpeg, bytes, QStringLiteral("fuzz.jpg"));
    // A copy made before the decode decodes for itself, here in the colours of an 8-bit screen.
    const Picture reduced = full;

    Picture::setReducedColours(false);
    full.bitmap();
    full.transparentBitmap();
    Picture::setReducedColours(true);
    reduced.bitmap();
    reduced.transparentBitmap();
    Picture::setReducedColours(false);
    return 0;
}
