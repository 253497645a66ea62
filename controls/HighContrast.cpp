// SPDX-FileCopyrightText: 2026 drobi developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "HighContrast.h"

namespace {

bool on = false;

QHash<QRgb, HighContrast::StandIn> &standIns()
{
    static QHash<QRgb, HighContrast::StandIn> given;
    return given;
}

} // namespace

bool HighContrast::isOn()
{
    return on;
}

void HighContrast::setStandIns(const QHash<QRgb, StandIn> &given)
{
    standIns() = given;
}

void HighContrast::setOn(bool high)
{
    on = high;
}

HighContrast::StandIn HighContrast::drawn(const QColor &color)
{
    if (on) {
        const auto found = standIns().constFind(color.rgba());
        if (found != standIns().cend())
            return *found;
    }
    return {color};
}
