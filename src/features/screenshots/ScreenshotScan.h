#pragma once

#include "features/screenshots/Shot.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace tidora {

class DirReader;
class Metadata;

/// Finding screenshots and screen recordings as plain functions: where the system saves captures, which
/// names count, and the records of one pass over the capture folder and the Desktop. Blocking; any
/// thread; touches no store.
namespace ScreenshotScan {

/// The 66 file-name prefixes the system names captures with: 36 for screenshots, then 30 for screen
/// recordings, each as written (composed).
const QStringList& namePrefixes();
/// Whether a full file name begins with one of the prefixes, case-sensitively, composed and decomposed
/// forms of the same text counting as equal.
bool hasCaptureName(const QString& fileName);
/// Whether the extension is one a capture has (png, jpg, jpeg, heic, tiff, mov), in any case.
bool hasCaptureExtension(const QString& fileName);

/// The folder the system saves captures to: "location" of
/// ~/Library/Preferences/com.apple.screencapture.plist, a leading "~" meaning `home`; ~/Desktop when
/// the list, the key or its text is missing or empty, or the text is no absolute path. Whether the
/// folder exists is not tested.
QString location(const QString& home);
/// The folders to look in: the capture location, then the Desktop, each cleaned; once when equal.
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
