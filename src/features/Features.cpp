// SPDX-License-Identifier: GPL-3.0-or-later
// Anchor so the feature library links before any pane exists.
namespace tidora {
int featuresAnchor() { return 0; }
} // namespace tidora
