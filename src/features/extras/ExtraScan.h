#pragma once

#include <QString>
#include <optional>

namespace tidora {

/// Content checks for duplicate files: the digest that groups copies, and the re-check made just
/// before a duplicate is moved. Stateless and blocking; any thread (callers stay off the main
/// thread). Files are read in pieces of `readChunk`, never whole into memory.
namespace ExtraScan {

inline constexpr qint64 readChunk = 1024 * 1024;

/// SHA-256 of the first `limit` bytes of the file (all of it without a limit) as 64 lower-case hex
/// digits; nothing when it cannot be opened. A read error ends the digest early: the bytes read
/// until then count.
std::optional<QString> digest(const QString& path, std::optional<qint64> limit = std::nullopt);

/// Whether `target` may still go because `kept` holds the same content: both exist, `kept` is not a
/// symbolic link, their sizes are equal, they are not one file (same file number, or neither
/// number readable), and their digests are equal. False in every other case.
bool stillIdentical(const QString& target, const QString& kept);

} // namespace ExtraScan

} // namespace tidora
