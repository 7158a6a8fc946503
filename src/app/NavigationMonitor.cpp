// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/NavigationMonitor.h"

#include "features/AppModel.h"
#include "ui/SheetLayer.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWindow>
#include <cmath>
#include <numbers>

namespace tidora {

namespace {
int s_installed = 0;

bool isTextInput(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// The window an event is meant for: the receiver's own, else the active one.
QWidget* windowOf(QObject* receiver)
{
    if (receiver && receiver->isWidgetType())
        return static_cast<QWidget*>(receiver)->window();
    if (auto* handle = qobject_cast<QWindow*>(receiver)) {
        const auto tops = QApplication::topLevelWidgets();
        for (QWidget* top : tops)
            if (top->windowHandle() == handle)
                return top;
    }
    return QApplication::activeWindow();
}
} // namespace

NavigationMonitor::NavigationMonitor(AppModel& model, QObject* parent) : QObject(parent), m_model(model)
{
    qApp->installEventFilter(this);
    ++s_installed;
}

NavigationMonitor::~NavigationMonitor()
{
    if (qApp)
        qApp->removeEventFilter(this);
    --s_installed;
}

int NavigationMonitor::installedCount()
{
    return s_installed;
}

bool NavigationMonitor::keysBlocked(const QWidget* window)
{
    if (!window)
        return false;
    if (isTextInput(window->focusWidget()))
        return true;
    // A sheet is a modal dialog; the window may be the dialog or the one it covers. Inside the main
    // window a sheet lies on a layer over the content.
    if (qobject_cast<const QDialog*>(window) || window->windowType() == Qt::Sheet || window->windowType() == Qt::Popup)
        return true;
    if (SheetLayer::isOpenIn(window))
        return true;
    return QApplication::activeModalWidget() != nullptr;
}

NavigationMonitor::Step NavigationMonitor::stepFor(const QEvent* event, const QWidget* window, bool reviewGroupOpen)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (keysBlocked(window))
            return Step::none;
        const auto* key = static_cast<const QKeyEvent*>(event);
        // The desktop's own keys (Alt+Left and Alt+Right, a keyboard's Back and Forward keys) beside
        // the ones below.
        if (key->matches(QKeySequence::Back) || key->key() == Qt::Key_Back)
            return Step::back;
        if (key->matches(QKeySequence::Forward) || key->key() == Qt::Key_Forward)
            return Step::forward;
        if (key->modifiers().testFlag(Qt::ControlModifier)) {
            switch (key->key()) {
            // With Shift held the bracket keys arrive as braces.
            case Qt::Key_BracketLeft:
            case Qt::Key_BraceLeft:
            case Qt::Key_Left:
                return Step::back;
            case Qt::Key_BracketRight:
            case Qt::Key_BraceRight:
            case Qt::Key_Right:
                return Step::forward;
            default:
                return Step::none;
            }
        }
        return key->key() == Qt::Key_Escape && reviewGroupOpen ? Step::back : Step::none;
    }
    // A quick second click arrives as a double click; it is a press all the same.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto button = static_cast<const QMouseEvent*>(event)->button();
        if (button == Qt::BackButton)
            return Step::back;
        if (button == Qt::ForwardButton)
            return Step::forward;
        return Step::none;
    }
    case QEvent::NativeGesture: {
        const auto* gesture = static_cast<const QNativeGestureEvent*>(event);
        if (gesture->gestureType() != Qt::SwipeNativeGesture)
            return Step::none;
        // A swipe comes with its direction as an angle: 180° is a swipe to the left (back), 0° to
        // the right (forward); vertical swipes are not ours.
        const double dx = std::cos(gesture->value() * std::numbers::pi / 180.0);
        if (dx < -0.5)
            return Step::back;
        if (dx > 0.5)
            return Step::forward;
        return Step::none;
    }
    default:
        return Step::none;
    }
}

bool NavigationMonitor::stepBack()
{
    if (m_model.cursor() <= 0)
        return false;
    m_model.go(m_model.cursor() - 1);
    return true;
}

bool NavigationMonitor::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::NativeGesture)
        return false;
    bool stepped = false;
    switch (stepFor(event, type == QEvent::KeyPress ? windowOf(watched) : nullptr, m_model.reviewGroup().has_value())) {
    case Step::back:
        stepped = stepBack();
        break;
    case Step::forward:
        stepped = m_model.goForward();
        break;
    case Step::none:
        break;
    }
    // Consumed and accepted both: the application hands an input on to the parent widget unless
    // it is accepted, and the parent would step again.
    if (stepped)
        event->accept();
    return stepped;
}

} // namespace tidora
