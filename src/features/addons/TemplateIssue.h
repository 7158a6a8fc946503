#pragma once

#include <QString>
#include <QUuid>

namespace tidora {

/// One finding of the template folder diagnosis.
struct TemplateIssue {
    enum class Level { problem, warning, info };

    QUuid id = QUuid::createUuid();
    Level level = Level::info;
    QString title;

    bool operator==(const TemplateIssue&) const = default;
};

} // namespace tidora
