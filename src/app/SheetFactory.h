#pragma once

class QDialog;
class QWidget;

namespace tidora {

class AppModel;
class Loc;
struct CleanRequest;

// The sheets the window presents. Each returns a dialog that the caller opens window-modal over
// `parent` and deletes when it has finished; closing it, by its own buttons or by the window
// manager, finishes it.

/// Confirms and runs `request`; the caller clears the model's request when the sheet finishes.
QDialog* createConfirmSheet(AppModel& model, const CleanRequest& request, QWidget* parent);
/// The full-disk-access guide; the caller sets the access store's `showGuide` to false when it finishes.
QDialog* createAccessGuide(AppModel& model, QWidget* parent);
/// The language picker; the caller sets the model's `pickingLanguage` to false when it finishes.
QDialog* createLanguageSheet(AppModel& model, Loc& loc, QWidget* parent);

} // namespace tidora
