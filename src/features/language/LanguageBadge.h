// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/AppLanguage.h"

#include <QColor>
#include <QFont>
#include <QWidget>

namespace tidora {

/// The small code tile that names a language: "KO", "EN", "简", "BR"… on a grey rounded plate, or a
/// gear for following the system. 32 × 24 points; text sizes follow the text-size setting read when
/// it is built. Main thread.
class LanguageBadge : public QWidget {
    Q_OBJECT
public:
    explicit LanguageBadge(AppLanguage language, QWidget* parent = nullptr);

    void setLanguage(AppLanguage language);
    AppLanguage language() const { return m_language; }
    /// The badge text's font before any shrinking: 11 points bold for ASCII codes, 13 otherwise,
    /// times `scale`.
    static QFont textFont(const QString& text, qreal scale);
    static qreal textPoints(const QString& text, qreal scale);
    /// The platform's quaternary fill (the plate of badges and cards).
    static QColor quaternary();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppLanguage m_language;
    qreal m_scale;
};

} // namespace tidora
