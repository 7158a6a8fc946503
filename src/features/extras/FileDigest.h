// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <array>
#include <optional>

namespace tidora::FileDigest {

using Sha256 = std::array<unsigned char, 32>;

/// SHA-256 of the first `limit` bytes of the regular file at `path` (all of it without a limit).
/// Nothing when it cannot be opened, is not a regular file, a read fails, or it ends before its
/// size (or the limit) is reached. Opened without updating the access time where the kernel allows
/// it. Reads through a buffer kept per thread, so many small files cost no allocation. Any thread.
std::optional<Sha256> of(const char* path, std::optional<qint64> limit = std::nullopt);
/// The same for `path` relative to the open folder `dirFd`.
std::optional<Sha256> of(int dirFd, const char* path, std::optional<qint64> limit = std::nullopt);

} // namespace tidora::FileDigest
