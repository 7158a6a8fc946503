#pragma once

class QDialog;
class QWidget;

namespace tidora {

class AppModel;
class Loc;

// The sheets the window presents besides the confirmation sheet. Each returns a dialog that the caller opens
// window-modal over `parent` and deletes when it has finished; closing it, by its own buttons or by the window manager,
// finishes it.

/// The full-disk-access guide; the caller sets the access store's `showGuide` to false when it finishes.
QDialog* createAccessGuide(AppModel& model, QWidget* parent);
/// The language picker; the caller sets the model's `pickingLanguage` to false when it finishes.
QDialog* createLanguageSheet(AppModel& model, Loc& loc, QWidget* parent);

} // namespace tidora
