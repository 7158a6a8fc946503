// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Background.h"
#include "features/AppModel.h"
#include "features/apps/InstalledAppsStore.h"
#include "features/apps/RunningWatch.h"
#include "features/apps/UninstallView.h"
#include "ui/Motion.h"

#include "AppsFixture.h"
#include "support/Gate.h"
#include "support/Spin.h"
#include "support/TestHome.h"

#include <QFuture>
#include <QHash>
#include <QMutex>
#include <memory>

namespace tidora::test {

/// An application record with a name, an identifier, a last use `daysAgo` and a size (absent for
/// none), for lists the test decides.
inline InstalledApp listed(const QString& name, int daysAgo, std::optional<qint64> size = 1'000'000)
{
    InstalledApp app = appRecord(QStringLiteral("/Applications/") + name + QStringLiteral(".app"));
    app.lastUsed = QDateTime::currentDateTime().addDays(-daysAgo);
    app.installed = app.lastUsed->addDays(-100);
    app.size = size;
    return app;
}

inline Leftover related(const QString& path, Risk risk, qint64 size)
{
    Leftover l;
    l.url = path;
    l.kind = risk == Risk::safe ? QStringLiteral("Caches") : QStringLiteral("Application Support");
    l.risk = risk;
    l.size = size;
    l.selected = risk == Risk::safe;
    return l;
}

/// A model on a test home whose installed list, sizes, running applications and related files the
/// test decides; the scanner and the finder can be held at a gate.
class AppsViewFixture {
public:
    AppsViewFixture()
    {
        Motion::setEnabled(false);
        model.installed().setScanner([this] {
            if (scanGate)
                scanGate->wait();
            QMutexLocker lock(&mutex);
            ++scans;
            return listing;
        });
        // Sizes as listed; the view's rows only see them once "measured".
        model.installed().setSizer([this](const QString& path) {
            QMutexLocker lock(&mutex);
            qint64 size = 0;
            for (const InstalledApp& app : listing)
                if (app.url == path)
                    size = app.size.value_or(0);
            return QtFuture::makeReadyFuture(size);
        });
        running.setSource(runningSource());
    }
    /// The running applications as `runningNow` says.
    RunningWatch::Source runningSource()
    {
        return [this] {
            QMutexLocker lock(&mutex);
            return runningNow;
        };
    }
    ~AppsViewFixture()
    {
        // Nothing on the pool may still be waiting for, or reading, this fixture.
        if (scanGate)
            scanGate->open();
        for (const auto& gate : std::as_const(findGates))
            gate->open();
        Background::workPool()->waitForDone();
        Motion::setEnabled(true);
    }

    /// A shown view with the fixture's finder, after its appearance task has settled.
    std::unique_ptr<UninstallView> show(bool settle = true)
    {
        auto view = std::make_unique<UninstallView>(model, running, nullptr);
        view->setFinder([this](const InstalledApp& app) {
            std::shared_ptr<Gate> gate;
            {
                QMutexLocker lock(&mutex);
                gate = findGates.value(app.url);
            }
            if (gate)
                gate->wait();
            QMutexLocker lock(&mutex);
            asked << app.url;
            return relatedFiles.value(app.url);
        });
        view->setRevealer([this](const QString& path) { revealed << path; });
        view->resize(1100, 760);
        view->show();
        if (settle)
            spinUntil([&] { return !model.installed().isScanning() && !view->loadingLeftovers(); });
        return view;
    }
    /// Whether the related files of `app` were searched for to the end.
    bool searched(const QString& app)
    {
        QMutexLocker lock(&mutex);
        return asked.contains(app);
    }
    /// Lets the posted results (scans, related files, sizes) land.
    static void settle()
    {
        spinUntil([] { return false; }, 30);
    }

    TestHome home;
    AppModel model;
    RunningWatch running;
    QMutex mutex;
    QList<InstalledApp> listing;
    int scans = 0;
    RunningApps runningNow;
    QHash<QString, QList<Leftover>> relatedFiles;
    QStringList asked;
    QStringList revealed;
    std::shared_ptr<Gate> scanGate;
    /// Holds the related-file search of an application until the test opens its gate.
    QHash<QString, std::shared_ptr<Gate>> findGates;
};

} // namespace tidora::test
