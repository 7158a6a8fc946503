#include "features/settings/AccessGuidePresenter.h"

#include "features/AppModel.h"
#include "features/settings/AccessGuide.h"
#include "features/settings/AccessStore.h"
#include "features/settings/SheetHost.h"

namespace tidora {

AccessGuidePresenter::AccessGuidePresenter(AppModel& model, QWidget* window)
    : QObject(window), m_model(model), m_window(window)
{
    connect(&model.access(), &AccessStore::showGuideChanged, this, &AccessGuidePresenter::follow);
    follow();
}

AccessGuide* AccessGuidePresenter::guide() const
{
    return m_sheet ? static_cast<AccessGuide*>(m_sheet->content()) : nullptr;
}

void AccessGuidePresenter::follow()
{
    const bool wanted = m_model.access().showGuide();
    if (!wanted) {
        if (m_sheet)
            m_sheet->close();
        return;
    }
    if (m_sheet)
        return;
    auto* guide = new AccessGuide(m_model);
    auto* sheet = new SheetHost(guide, m_window);
    m_sheet = sheet;
    connect(guide, &AccessGuide::dismissRequested, sheet, &QDialog::accept);
    connect(sheet, &QDialog::finished, this, [this] {
        // Gone for good: a new presentation makes a new sheet even before this one is deleted.
        m_sheet = nullptr;
        m_model.access().setShowGuide(false);
    });
    sheet->open();
}

} // namespace tidora
