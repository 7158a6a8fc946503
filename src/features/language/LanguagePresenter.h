// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/settings/SheetPresenter.h"

#include <QObject>

class QWidget;

namespace tidora {

class AppModel;
class LanguageSheet;
class Loc;

/// Shows the language sheet over `window` while `AppModel::pickingLanguage` is true; however the
/// sheet closes, the flag is cleared. It lives on the window itself, not on the content that is
/// rebuilt when the language changes, so the sheet stays up across a pick. Main thread.
class LanguagePresenter : public QObject {
    Q_OBJECT
public:
    LanguagePresenter(AppModel& model, Loc& loc, QWidget* window);

    LanguageSheet* sheet() const;

private:
    void follow();

    AppModel& m_model;
    Loc& m_loc;
    SheetPresenter m_sheet;
};

} // namespace tidora
