// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

typedef struct evp_pkey_st EVP_PKEY;

namespace tidora::test {

/// A fresh Ed25519 key pair made with OpenSSL, for signing test downloads.
class Ed25519TestKey {
public:
    Ed25519TestKey();
    ~Ed25519TestKey();
    /// The 32 raw public-key bytes, base64, as the bundle information carries them.
    QString publicKeyBase64() const;
    /// The 64-byte signature of `data`, base64, as a feed carries it.
    QString sign(const QByteArray& data) const;

private:
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> m_key;
};

} // namespace tidora::test
