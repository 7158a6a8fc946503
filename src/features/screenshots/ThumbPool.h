// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QThreadPool>
#include <atomic>

namespace tidora {

/// The threads tile pictures are made on. Its end (with the application's) drops the tiles not yet
/// started and raises `ending`, which the recordings being read watch, so quitting waits for no
/// file. Created and deleted on the main thread.
class ThumbPool final : public QThreadPool {
    Q_OBJECT
public:
    ThumbPool(std::atomic<bool>& ending, QObject* parent = nullptr);
    ~ThumbPool() override;

private:
    std::atomic<bool>& m_ending;
};

} // namespace tidora
