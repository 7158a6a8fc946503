// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/AccessGuidePresenter.h"

#include "features/AppModel.h"
#include "features/settings/AccessGuide.h"
#include "features/settings/AccessStore.h"

namespace tidora {

AccessGuidePresenter::AccessGuidePresenter(AppModel& model, QWidget* window)
    : QObject(window), m_model(model), m_sheet(this, window, [this] { m_model.access().setShowGuide(false); })
{
    connect(&model.access(), &AccessStore::showGuideChanged, this, &AccessGuidePresenter::follow);
    follow();
}

AccessGuide* AccessGuidePresenter::guide() const
{
    return static_cast<AccessGuide*>(m_sheet.content());
}

void AccessGuidePresenter::follow()
{
    m_sheet.follow(m_model.access().showGuide(), [this] { return new AccessGuide(m_model); });
}

} // namespace tidora
