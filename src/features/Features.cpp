// Anchor so the feature library links before any pane exists.
namespace tidora {
int featuresAnchor() { return 0; }
} // namespace tidora
