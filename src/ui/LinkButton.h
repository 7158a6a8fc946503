#pragma once

#include <QAbstractButton>

namespace tidora {

/// The desktop's link-style button: a title (and an optional symbol before it) in the accent colour
/// with no plate, dimmed while pressed and greyed when disabled. `clicked()` is the action.
/// Main thread.
class LinkButton : public QAbstractButton {
    Q_OBJECT
public:
    /// `points` is the font size as given (the caller applies the text-size factor).
    LinkButton(const QString& title, qreal points, const QString& symbol = {}, QWidget* parent = nullptr);

    void setTitle(const QString& title);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_points;
    QString m_symbol;
};

} // namespace tidora
