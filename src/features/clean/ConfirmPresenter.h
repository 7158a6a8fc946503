// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace tidora {

class AppModel;
class ConfirmSheet;

/// Shows the confirmation sheet for the model's pending request over `window`: one sheet per
/// request identity. A new request replaces the sheet of an older one; a request cleared from
/// elsewhere closes its sheet (a run already started goes on by itself). The sheet clears the
/// request when it closes. Main thread; a child of the window, so it ends with it.
class ConfirmPresenter : public QObject {
    Q_OBJECT
public:
    ConfirmPresenter(AppModel& model, QWidget* window);

    /// The sheet on screen, if any.
    ConfirmSheet* sheet() const { return m_sheet; }

private:
    void follow();

    AppModel& m_model;
    QWidget* m_window;
    QPointer<ConfirmSheet> m_sheet;
};

} // namespace tidora
