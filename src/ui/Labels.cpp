#include "ui/Labels.h"

#include <QLabel>
#include <QRegularExpression>

namespace tidora::Labels {

QLabel* make(const QString& text, const QFont& font, const QColor& color, bool wrap, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setWordWrap(wrap);
    setColor(label, color);
    if (wrap) {
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    return label;
}

void setColor(QLabel* label, const QColor& color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    label->setPalette(pal);
}

QString boldMarkup(const QString& text)
{
    QString escaped = text.toHtmlEscaped();
    static const QRegularExpression bold(QStringLiteral("\\*\\*(.+?)\\*\\*"));
    escaped.replace(bold, QStringLiteral("<b>\\1</b>"));
    return escaped;
}

} // namespace tidora::Labels
