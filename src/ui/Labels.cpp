// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Labels.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>

namespace tidora::Labels {

namespace {
// Qt guesses a wrapped label's width at half of what it first tries when the text is short, so
// beside a stretch, which takes all the room left over, a title wraps at half the row's width. This
// one asks for its text on its own lines, up to the width Qt first tries: a layout with that room
// shows it so, and one with less wraps it where the room runs out.
class WrappedLabel final : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override
    {
        const QSize guessed = QLabel::sizeHint();
        const QFontMetrics metrics(font());
        const QMargins around = contentsMargins();
        const int extra = around.left() + around.right() + 2 * margin();
        const int tried = std::min(metrics.averageCharWidth() * 80, maximumWidth() - extra);
        const int width = std::max(guessed.width(), std::min(metrics.size(0, text()).width(), tried) + extra);
        return {width, heightForWidth(width)};
    }
};
} // namespace

namespace {
QLabel* setUp(QLabel* label, const QString& text, const QFont& font, const QColor& color, bool wrap)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setWordWrap(wrap);
    setColor(label, color);
    if (wrap) {
        // A new policy would drop the height-for-width the wrapping set: without it the label keeps
        // the height of its first guess and longer texts lose their last lines.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        policy.setHeightForWidth(true);
        label->setSizePolicy(policy);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    return label;
}
} // namespace

QLabel* make(const QString& text, const QFont& font, const QColor& color, bool wrap, QWidget* parent)
{
    return setUp(wrap ? new WrappedLabel(parent) : new QLabel(parent), text, font, color, wrap);
}

QLabel* block(const QString& text, const QFont& font, const QColor& color)
{
    return setUp(new QLabel, text, font, color, true);
}

void textChanged(QWidget* label, const QString& text)
{
    label->setToolTip(text);
    label->setAccessibleName(text);
    label->updateGeometry();
    label->update();
}

void setColor(QLabel* label, const QColor& color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    label->setPalette(pal);
}

namespace {
class ColumnLabel final : public QLabel {
public:
    explicit ColumnLabel(int least) : m_least(least) { setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred); }
    QSize sizeHint() const override { return widened(QLabel::sizeHint()); }
    QSize minimumSizeHint() const override { return widened(QLabel::minimumSizeHint()); }

private:
    QSize widened(QSize size) const
    {
        size.setWidth(std::max(size.width(), m_least));
        return size;
    }

    int m_least;
};
} // namespace

QLabel* column(const QString& text, const QFont& font, const QColor& color, int least)
{
    auto* label = new ColumnLabel(least);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    setColor(label, color);
    return label;
}

QString boldMarkup(const QString& text)
{
    QString escaped = text.toHtmlEscaped();
    static const QRegularExpression bold(QStringLiteral("\\*\\*(.+?)\\*\\*"));
    escaped.replace(bold, QStringLiteral("<b>\\1</b>"));
    return escaped;
}

QWidget* alignedToFirstLine(QWidget* icon, const QFont& textFont)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    const qreal line = QFontMetricsF(textFont).height();
    const int drop = std::max(0, int(std::lround((line - icon->sizeHint().height()) / 2)));
    column->setContentsMargins(0, drop, 0, 0);
    column->setSpacing(0);
    column->addWidget(icon);
    column->addStretch(1);
    return holder;
}

} // namespace tidora::Labels
