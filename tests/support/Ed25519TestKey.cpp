// SPDX-License-Identifier: GPL-3.0-or-later
#include "Ed25519TestKey.h"

#include <openssl/evp.h>
#include <stdexcept>

namespace tidora::test {

// Makes an Ed25519 key pair in memory and hands out its public half and signatures as base64 text.
// The constructor fills m_key or throws, so publicKeyBase64 and sign can use the key without
// checking it. Both work from the same pair, so a signature verifies against the public key given
// out.
Ed25519TestKey::Ed25519TestKey() : m_key(nullptr, &EVP_PKEY_free)
{
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY* key = nullptr;
    const bool ok = ctx && EVP_PKEY_keygen_init(ctx) == 1 && EVP_PKEY_keygen(ctx, &key) == 1;
    EVP_PKEY_CTX_free(ctx);
    if (!ok)
        throw std::runtime_error("Ed25519 key generation failed");
    m_key.reset(key);
}

Ed25519TestKey::~Ed25519TestKey() = default;

QString Ed25519TestKey::publicKeyBase64() const
{
    QByteArray raw(32, '\0');
    size_t len = size_t(raw.size());
    EVP_PKEY_get_raw_public_key(m_key.get(), reinterpret_cast<unsigned char*>(raw.data()), &len);
    return QString::fromLatin1(raw.left(qsizetype(len)).toBase64());
}

QString Ed25519TestKey::sign(const QByteArray& data) const
{
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    QByteArray sig(64, '\0');
    size_t len = size_t(sig.size());
    // Ed25519 hashes internally, so the digest argument stays null and the whole message goes
    // through the one-shot EVP_DigestSign; OpenSSL offers no update and final steps for this key
    // type.
    const bool ok = ctx && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, m_key.get()) == 1 &&
                    EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &len,
                                   reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size())) == 1;
    EVP_MD_CTX_free(ctx);
    if (!ok)
        throw std::runtime_error("Ed25519 signing failed");
    return QString::fromLatin1(sig.left(qsizetype(len)).toBase64());
}

} // namespace tidora::test
