// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/screenshots/Shot.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace tidora {

class DirReader;
class LinuxPlaces;
class Metadata;

/// Finding screenshots and screen recordings as plain functions: where the system saves captures, which
/// names count, and the records of one pass over the capture folder and the Desktop. Blocking; any
/// thread; touches no store.
namespace ScreenshotScan {

/// The 66 file-name prefixes the Mac names captures with: 36 for screenshots, then 30 for screen
/// recordings, each as written (composed).
const QStringList& namePrefixes();
/// Whether a full file name is one the Mac gives captures (one of the prefixes, then the date and time
/// of the capture as it writes them), or a whole name GNOME or Spectacle gives captures (their words,
/// then the date they write: `DesktopCaptureNames`), case-sensitively, composed and decomposed forms of
/// the same text counting as equal. The words alone begin everyday names too.
bool hasCaptureName(const QString& fileName);
/// Whether the extension is one a capture has (png, jpg, jpeg, heic, tiff, mov, webm), in any case.
bool hasCaptureExtension(const QString& fileName);

/// The folder the system saves captures to: "location" of
/// ~/Library/Preferences/com.apple.screencapture.plist, a leading "~" meaning `home`; when the list,
/// the key or its text is missing or empty, or the text is no absolute path, the Linux desktop's
/// capture folder (Spectacle's, else GNOME's Screenshots folder), else the Desktop. Whether a
/// configured folder exists is not tested.
QString location(const QString& home);
QString location(const QString& home, const LinuxPlaces& places);
/// The folders to look in: the capture location, the Desktop, then the Linux desktop's capture
/// folders (recordings included) and the Pictures folder when there is one, each cleaned, each once.
QStringList folders(const QString& home);

struct Options {
    /// Null: the plain system calls.
    const DirReader* reader = nullptr;
    /// Null: the file system's own (LinuxMetadata).
    const Metadata* metadata = nullptr;
    /// The date of a capture whose creation date cannot be read.
    QDateTime now = QDateTime::currentDateTime();
};

/// The captures at the top of each folder, newest first (equal dates keep folder order, then name
/// order), each unselected. Hidden entries, names that are not valid UTF-8 and anything in a cloud
/// folder are left out; a folder that cannot be listed adds nothing. A capture is flagged as one by
/// its metadata, or else has a capture name.
QList<Shot> scan(const QStringList& folders, const Options& options = {});

} // namespace ScreenshotScan

} // namespace tidora
