// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tidora {

/// Why an update check, download or installation stopped. Every case leaves the installed program
/// as it was.
enum class UpdateError {
    none,
    insecureAddress, // feed or download not over HTTPS
    network,         // server unreachable, HTTP error, time-out
    malformedFeed,
    noKey,        // the bundle carries no usable public key
    unsigned_,    // the release has no signature
    badSignature, // the download does not match its signature
    sizeMismatch, // the download is shorter or longer than the feed says
    download,     // the download could not be saved
    install,      // the new program could not be put in place
};

/// The words a person sees for `error`, translated.
QString updateErrorText(UpdateError error);

} // namespace tidora
