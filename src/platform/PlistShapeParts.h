// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/PlistShape.h"

// The two readers behind PlistShape::measure, one per form of property list.
namespace tidora::PlistShape::detail {

std::optional<Shape> measureXml(const QByteArray& data, qint64 budget, Work& work);
std::optional<Shape> measureBinary(const QByteArray& data, qint64 budget, Work& work);

} // namespace tidora::PlistShape::detail
