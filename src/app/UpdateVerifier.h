// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/UpdateError.h"

#include <QByteArray>
#include <QString>

namespace tidora {

/// Checks a downloaded update against the Ed25519 public key from the bundle's information before
/// anything of it is installed or run. Blocking (reads the whole file): call it off the main thread.
namespace UpdateVerifier {

/// The 32 raw key bytes of a base64 public key; empty when it is not one.
QByteArray decodePublicKey(const QString& base64);

/// Whether `signature` (64 raw bytes) signs `data` under `publicKey` (32 raw bytes).
bool verify(const QByteArray& data, const QByteArray& publicKey, const QByteArray& signature);

/// none when the file at `path` is exactly `expectedLength` bytes (unless that is 0) and carries a
/// valid signature; otherwise noKey, unsigned_, sizeMismatch, badSignature or download (unreadable).
UpdateError verifyFile(const QString& path, const QString& publicKeyBase64, const QString& signatureBase64,
                       qint64 expectedLength);

} // namespace UpdateVerifier
} // namespace tidora
