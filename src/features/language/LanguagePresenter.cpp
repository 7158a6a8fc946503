// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/language/LanguagePresenter.h"

#include "features/AppModel.h"
#include "features/language/LanguageSheet.h"

namespace tidora {

// Ties the sheet's presence to the model's flag in both directions: a change of the flag runs
// `follow`, and the closing callback clears the flag. The first `follow` covers a flag that is
// already set at construction.
LanguagePresenter::LanguagePresenter(AppModel& model, Loc& loc, QWidget* window)
    : QObject(window), m_model(model), m_loc(loc), m_sheet(this, window, [this] { m_model.setPickingLanguage(false); })
{
    connect(&model, &AppModel::pickingLanguageChanged, this, &LanguagePresenter::follow);
    follow();
}

// The cast relies on `follow`, whose factory makes nothing but a `LanguageSheet`.
LanguageSheet* LanguagePresenter::sheet() const
{
    return static_cast<LanguageSheet*>(m_sheet.content());
}

void LanguagePresenter::follow()
{
    m_sheet.follow(m_model.pickingLanguage(), [this] { return new LanguageSheet(m_loc); });
}

} // namespace tidora
