// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/SheetHost.h"

#include "ui/SystemColors.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace tidora {

SheetHost::SheetHost(QWidget* content, QWidget* parent) : QDialog(parent), m_content(content)
{
    setWindowFlag(Qt::Sheet);
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, SystemColors::windowBackground());
    setPalette(pal);
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSizeConstraint(QLayout::SetNoConstraint);
    body->addWidget(content);
    content->installEventFilter(this);
    // A screen reader names the sheet by what it shows: its content's name, else its heading.
    QString name = content->accessibleName();
    for (const QLabel* label : content->findChildren<QLabel*>()) {
        if (!name.isEmpty())
            break;
        name = label->text();
    }
    setAccessibleName(name);
    fit();
}

void SheetHost::fit()
{
    // A fixed-size view keeps its size whatever its layout would like.
    setFixedSize(m_content->sizeHint().expandedTo(m_content->minimumSize()).boundedTo(m_content->maximumSize()));
}

bool SheetHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        fit();
    return QDialog::eventFilter(watched, event);
}

} // namespace tidora
