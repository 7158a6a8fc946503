// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/settings/SheetPresenter.h"

#include <QObject>

class QWidget;

namespace tidora {

class AccessGuide;
class AppModel;

/// Shows the full-disk-access guide over `window` while `AccessStore::showGuide` is true: a new
/// guide for each presentation, closed by its own buttons or by the flag going false. However the
/// sheet closes, the flag is cleared. Main thread; a child of the window, so it ends with it.
class AccessGuidePresenter : public QObject {
    Q_OBJECT
public:
    AccessGuidePresenter(AppModel& model, QWidget* window);

    /// The guide on screen, if any.
    AccessGuide* guide() const;

private:
    void follow();

    AppModel& m_model;
    SheetPresenter m_sheet;
};

} // namespace tidora
