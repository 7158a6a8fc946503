// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/developer/CatalogView.h"

namespace tidora {

/// The developer pane: the catalogue pane over the model's developer-cache store with its own texts.
/// Main thread.
class DeveloperView : public CatalogView {
    Q_OBJECT

public:
    explicit DeveloperView(AppModel& model, QWidget* parent = nullptr);

    /// The pane's texts, translated now.
    static CatalogConfig config();
};

} // namespace tidora
