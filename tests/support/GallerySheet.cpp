// SPDX-License-Identifier: GPL-3.0-or-later
#include "GallerySheet.h"

#include "GalleryPages.h"
#include "Render.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace tidora::test {

namespace {
// Lays captioned widgets out in a grid and writes the result as a PNG. Widgets are added first and
// fill the grid row by row; render then sizes and shows the sheet, runs the queued actions, sizes
// it again and takes the picture. The page helpers at the end keep the output folder and a failure
// count for the whole run, so setOutput has to come before the first save.
QLabel* caption(const QString& text, int px, bool bold)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(px);
    f.setBold(bold);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(120, 120, 128));
    label->setPalette(pal);
    return label;
}
} // namespace

// The root has no parent and belongs to the sheet. The column count must be above zero, as add
// divides by it; a width of 0 lets the content decide.
GallerySheet::GallerySheet(const QString& title, int columns, int width)
    : m_root(new QWidget), m_grid(new QGridLayout), m_columns(columns)
{
    m_root->setAutoFillBackground(true);
    QPalette pal = m_root->palette();
    pal.setColor(QPalette::Window, QColor(242, 242, 245));
    m_root->setPalette(pal);
    auto* column = new QVBoxLayout(m_root);
    column->setContentsMargins(32, 24, 32, 32);
    column->setSpacing(16);
    column->addWidget(caption(title, 13, true));
    m_grid->setHorizontalSpacing(32);
    m_grid->setVerticalSpacing(20);
    column->addLayout(m_grid);
    column->addStretch();
    if (width > 0)
        m_root->setFixedWidth(width);
}

// Deletes the added widgets too, so pointers returned by add end here.
GallerySheet::~GallerySheet()
{
    delete m_root;
}

QWidget* GallerySheet::add(const QString& text, QWidget* widget, bool stretch)
{
    auto* cell = new QWidget;
    auto* box = new QVBoxLayout(cell);
    // Room for shadows and glows, which reach past their widgets.
    box->setContentsMargins(20, 4, 24, 28);
    box->setSpacing(6);
    box->addWidget(caption(text, 10, false));
    if (stretch)
        box->addWidget(widget);
    else
        box->addWidget(widget, 0, Qt::AlignLeft | Qt::AlignTop);
    // With 4 columns the sixth widget (count 5) lands in row 1, column 1.
    m_grid->addWidget(cell, m_count / m_columns, m_count % m_columns, Qt::AlignTop);
    ++m_count;
    return widget;
}

void GallerySheet::after(std::function<void()> action)
{
    m_after << std::move(action);
}

void GallerySheet::fit()
{
    // Not adjustSize(): it caps a window at a share of the (small, offscreen) screen.
    m_root->layout()->activate();
    const QSize hint = m_root->sizeHint();
    // A fixed width arrives here as the minimum width.
    const int width = std::max(hint.width(), m_root->minimumWidth());
    const int height = m_root->hasHeightForWidth() ? m_root->heightForWidth(width) : hint.height();
    m_root->resize(width, std::max(height, hint.height()));
}

bool GallerySheet::render(const QString& path)
{
    fit();
    m_root->show();
    // Layout has to settle before the actions run, because hover and press aim at the centre of
    // the widget's current size.
    QApplication::processEvents();
    for (const auto& action : m_after)
        action();
    QApplication::processEvents();
    // An action may have changed a size hint.
    fit();
    QApplication::processEvents();
    return renderToPng(m_root, path);
}

void GallerySheet::hover(QWidget* w)
{
    const QPointF c(w->width() / 2.0, w->height() / 2.0);
    QEnterEvent enter(c, w->mapToGlobal(c), w->mapToGlobal(c));
    QApplication::sendEvent(w, &enter);
}

// No release follows, so the widget is still pressed when the picture is taken.
void GallerySheet::press(QWidget* w)
{
    const QPointF c(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent event(QEvent::MouseButtonPress, c, w->mapToGlobal(c), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

namespace gallery {

namespace {
QString g_out;
int g_failures = 0;
} // namespace

void setOutput(const QString& dir)
{
    g_out = dir;
}

QString out()
{
    return g_out;
}

void failed()
{
    ++g_failures;
}

int failures()
{
    return g_failures;
}

// A failed picture is counted and the run goes on to the next sheet.
void save(GallerySheet& sheet, const QString& name)
{
    if (!sheet.render(g_out + QLatin1Char('/') + name + QStringLiteral(".png")))
        ++g_failures;
}

QWidget* row(const QList<QWidget*>& widgets, int spacing)
{
    auto* w = new QWidget;
    auto* box = new QHBoxLayout(w);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(spacing);
    for (QWidget* child : widgets)
        box->addWidget(child, 0, Qt::AlignVCenter);
    box->addStretch();
    return w;
}

// A height of 0 or less leaves the height free.
QWidget* sized(QWidget* w, int width, int height)
{
    if (height > 0)
        w->setFixedSize(width, height);
    else
        w->setFixedWidth(width);
    return w;
}

} // namespace gallery
} // namespace tidora::test
