// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/overview/OverviewView.h"

#include "features/AppModel.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/caches/CacheStore.h"
#include "features/settings/AccessStore.h"
#include "features/trash/TrashStore.h"

#include "ManualClock.h"
#include "support/EndToEnd.h"

#include <QWidget>
#include <atomic>
#include <memory>

namespace tidora::test {

/// A model on a fixture home for the overview: no application runs, the Trash is measured from a
/// settable record, access is granted unless a test says otherwise, and the disk reads what the
/// test sets. Views live in a stand-in window so sheets have one to sit on.
struct OverviewFixture : EndToEndModel {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    bool access = true;
    /// What the disk reads; change it only while no read is out.
    StorageInfo disk{1'000'000'000'000, 400'000'000'000};
    std::atomic<int> reads{0};
    TrashStore::Measurement trash;
    QWidget window;

    OverviewFixture()
    {
        model.access().setProbe([this] { return access; });
        model.access().refresh();
        model.caches().setRunningProbe([] { return RunningApps(); });
        model.trash().setMeasure([this](TrashSizeCache&) { return trash; });
        window.resize(1100, 800);
    }

    /// A new overview in the window, as the main window builds one when the pane is selected.
    std::unique_ptr<OverviewView> open(bool show = true)
    {
        OverviewView::Environment env;
        env.storage = [this] {
            ++reads;
            return disk;
        };
        env.clock = clock;
        auto view = std::make_unique<OverviewView>(model, env, &window);
        view->resize(window.size());
        if (show) {
            window.show();
            view->show();
        }
        return view;
    }
};

} // namespace tidora::test
