// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUuid>
#include <optional>

namespace tidora {

/// One notice at the bottom of the window. Every notice gets a fresh id so a countdown hides only
/// the notice it was started for.
struct Toast {
    enum class Style { success, warning, progress };

    QUuid id = QUuid::createUuid();
    QString message;
    Style style = Style::success;
    std::optional<QUuid> undoEntry;

    static Toast make(QString message, Style style, std::optional<QUuid> undoEntry = std::nullopt)
    {
        Toast t;
        t.message = std::move(message);
        t.style = style;
        t.undoEntry = undoEntry;
        return t;
    }

    bool operator==(const Toast&) const = default;
};

} // namespace tidora
