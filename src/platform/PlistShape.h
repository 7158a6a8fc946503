#pragma once

#include <QByteArray>

namespace tidora {

/// What libplist may be handed without harm. Its parser recurses once per nesting level and builds a
/// node for every reference to a shared binary object, so deep nesting exhausts the stack and a few
/// self-multiplying references exhaust the memory; and its string getters abort the process on a
/// string with a NUL inside. Checked on the raw bytes before parsing. Pure; any thread.
namespace PlistShape {

inline constexpr int kMaxDepth = 512;
inline constexpr qint64 kMaxNodes = 4'000'000;

/// False when `data` nests deeper than kMaxDepth, would expand past kMaxNodes nodes, refers to
/// itself, or holds a string or key with a NUL character. Malformed input that the parser refuses on
/// its own passes.
bool allowed(const QByteArray& data);

} // namespace PlistShape

} // namespace tidora
