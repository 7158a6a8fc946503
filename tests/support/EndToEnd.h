#pragma once

#include <QCoroTask>
#include <QStringList>
#include <chrono>

namespace tidora::test {

/// What trash-cli (the freedesktop Trash's own tool) lists in the home's Trash: the original paths,
/// sorted.
QStringList trashList();
/// A clean run's pause that returns at once.
QCoro::Task<> noPause(std::chrono::milliseconds);

} // namespace tidora::test
