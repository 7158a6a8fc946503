#pragma once

namespace tidora {

class DirReader;

/// The access probe behind the full-disk-access card. Any thread.
namespace Permissions {
/// Probes ~/Library/Safari, ~/Library/Mail and ~/Library/Containers/com.apple.stocks in order: one
/// that exists and lists answers true; if some existed and none listed, false. Linux has no such
/// permission, so when none exists the answer is true and the card stays away.
bool hasFullDiskAccess();
bool hasFullDiskAccess(const DirReader& reader);
} // namespace Permissions

} // namespace tidora
