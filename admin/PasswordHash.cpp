#include "admin/PasswordHash.h"

#include "data/Settings.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QByteArray>
#include <stdexcept>

// Stored form: "$", 3 bytes of salt in 4 base64url characters, the first 8 bytes of the derived key
// in 11 base64url characters: 16 characters, the width of the column.
namespace {

constexpr char marker = '$';
constexpr int saltBytes = 3;
constexpr int digestBytes = 8;
constexpr int saltChars = 4;
constexpr int digestChars = 11;
constexpr int storedLength = 1 + saltChars + digestChars;
constexpr int iterations = 100000;  // about a tenth of a second: unnoticed at the prompt, slow to guess

constexpr auto base64Options = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray derive(const QString &candidate, const QByteArray &salt)
{
    const QByteArray secret = candidate.toUtf8();
    QByteArray key(digestBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                          iterations, EVP_sha256(), int(key.size()),
                          reinterpret_cast<unsigned char *>(key.data())) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return key;
}

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

bool isBase64UrlChar(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')
           || c == u'-' || c == u'_';
}

// 64 bits in 11 characters leave the last one only 4 bits, so it is one of 16 characters; "3", the
// last character of the default suffix, is not among them, so an old clear value never has this form.
bool hasHashForm(const QString &value)
{
    if (value.size() != storedLength || value.front() != QChar(marker))
        return false;
    for (qsizetype i = 1; i < value.size(); ++i)
        if (!isBase64UrlChar(value.at(i)))
            return false;
    const QByteArray tail = value.right(digestChars).toLatin1();
    const auto decoded = QByteArray::fromBase64Encoding(tail, base64Options | QByteArray::AbortOnBase64DecodingErrors);
    return decoded && decoded.decoded.size() == digestBytes
           && decoded.decoded.toBase64(base64Options) == tail;
}

}  // namespace

bool isPasswordHash(const QString &storedValue)
{
    return hasHashForm(storedValue);
}

QString passwordStoredForm(const QString &candidate)
{
    QByteArray salt(saltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), int(salt.size())) != 1)
        throw std::runtime_error("no random bytes for the password salt");
    const QByteArray encoded = QByteArray(1, marker) + salt.toBase64(base64Options)
                               + derive(candidate, salt).toBase64(base64Options);
    return QString::fromLatin1(encoded);
}

bool passwordMatches(const QString &storedValue, const QString &candidate)
{
    if (storedValue.isEmpty())
        return false;
    if (isPasswordHash(storedValue)) {
        // A value of hash form is only ever a hash: otherwise whoever reads it could type it in.
        const QByteArray salt = QByteArray::fromBase64(storedValue.mid(1, saltChars).toLatin1(), base64Options);
        const QByteArray expected = QByteArray::fromBase64(storedValue.right(digestChars).toLatin1(), base64Options);
        return sameBytes(derive(candidate, salt), expected);
    }
    return sameBytes(storedValue.toUtf8(), candidate.toUtf8());
}

QString passwordCandidate(const QString &typedText)
{
    return typedText + Settings::current().passwordSuffix;
}
