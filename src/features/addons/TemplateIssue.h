// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QUuid>

namespace tidora {

/// One finding of the template folder diagnosis; its texts are in the language of the scan.
struct TemplateIssue {
    /// Also the order of the list.
    enum class Level { problem, warning, info };

    QUuid id = QUuid::createUuid();
    Level level = Level::info;
    QString title;
    QString detail;
    /// What the user should do.
    QString fix;
    /// Folders or files concerned; the first is the one to reveal.
    QStringList urls;

    bool operator==(const TemplateIssue&) const = default;
};

} // namespace tidora
