/*
 * Checks and makes the maintenance access codes. A typed text is first hashed with each fixed salt
 * and compared against the two kept SHA-256 digests. If it matches neither, it is read as a
 * temporary password whose seven digits carry an expiry day and its own checksum.
 * create_temporary_password and decode_password share the Order table, so a password made by one
 * reads back to the same day through the other. check_password joins these for the password
 * window, and the Access key of the per-user store's [Settings] section keeps the start-up mode.
 */
#include "app/access_codes.h"

#include "base/conversion_error.h"
#include "base/ini_file.h"
#include "data/instant.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <cstdio>

namespace talvex {

namespace {

using Digest = std::array<unsigned char, 32>;
using Salt = std::array<unsigned char, 16>;

// The fixed passwords are never kept as text: each is known by a random salt and the
// SHA-256 digest of the salt followed by the password.
struct SaltedDigest {
    Salt salt;
    Digest digest;
};

constexpr SaltedDigest MaintenancePassword{
    {0xe3, 0x2c, 0x9d, 0x90, 0x0d, 0xb2, 0x19, 0x31, 0xc5, 0x90, 0x2e, 0x25, 0xab, 0x33, 0x72,
     0xb4},
    {0x4d, 0xed, 0xe9, 0x00, 0x24, 0x66, 0x5a, 0x5e, 0xc5, 0x07, 0x9f, 0x80, 0xb5, 0x02, 0x43, 0x3b,
     0x73, 0x63, 0x49, 0x87, 0xac, 0x43, 0xa6, 0x79, 0x7c, 0x2f, 0x6c, 0x27, 0xc2, 0x34, 0x7c, 0x11}};

constexpr SaltedDigest AdministratorPassword{
    {0xb0, 0xfc, 0x06, 0xaa, 0xb1, 0x55, 0x57, 0x85, 0x54, 0xbf, 0x65, 0xe4, 0x68, 0x0f, 0x28,
     0x89},
    {0x75, 0x84, 0xc8, 0x27, 0x89, 0xf1, 0xb9, 0xa6, 0x63, 0xcd, 0xad, 0x7f, 0x1d, 0x3b, 0xd5, 0x0b,
     0xc7, 0x12, 0xa4, 0xa0, 0x85, 0x3e, 0x8a, 0xfd, 0xf1, 0x90, 0xfb, 0xec, 0x54, 0x6e, 0x51, 0x09}};

// Hashes the salt, then the text, and compares the result with the kept digest through
// CRYPTO_memcmp, which does not stop at the first differing byte. Any OpenSSL step that fails,
// including a context that cannot be allocated, gives false.
bool matches(std::string_view text, const SaltedDigest& known) {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    if (!context)
        return false;
    Digest digest{};
    unsigned int length = 0;
    const bool computed = EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1 &&
                          EVP_DigestUpdate(context, known.salt.data(), known.salt.size()) == 1 &&
                          EVP_DigestUpdate(context, text.data(), text.size()) == 1 &&
                          EVP_DigestFinal_ex(context, digest.data(), &length) == 1;
    // Freed whether or not every step ran: the && chain stops at the first call that does not
    // return 1.
    EVP_MD_CTX_free(context);
    // Only a digest of the full 32 bytes is compared.
    return computed && length == digest.size() &&
           CRYPTO_memcmp(digest.data(), known.digest.data(), digest.size()) == 0;
}

// Place k of the five inner characters holds the digit at Order[k] of the day number
// written with five digits. The checksum's units digit opens the password and its tens
// digit closes it.
constexpr std::array<int, 5> Order{3, 0, 4, 2, 1};

// The section that read_access_auto and write_access_auto share for the Access key.
constexpr const char* Section = "Settings";

} // namespace

bool is_maintenance_password(std::string_view text) { return matches(text, MaintenancePassword); }

bool is_administrator_password(std::string_view text) {
    return matches(text, AdministratorPassword);
}

// Example: day 45000 gives the digits "45000", whose sum is 9. Place 0 gets '9'. The inner places
// take digits[3], [0], [4], [2] and [1], that is "04005". Place 6 gets '0', the tens of 9. The
// result is "9040050".
std::string create_temporary_password(long expiryDay) {
    if (expiryDay < 0 || expiryDay > 99999)
        throw ConversionError("Date limite de validité hors limites");
    char digits[8];
    // With the range checked above, "%05ld" always writes exactly five digits plus the terminator
    // into the eight bytes.
    std::snprintf(digits, sizeof digits, "%05ld", expiryDay);
    int sum = 0;
    for (int i = 0; i < 5; ++i)
        sum += digits[i] - '0';
    std::string password(TemporaryPasswordLength, '0');
    password[0] = static_cast<char>('0' + sum % 10);
    for (int k = 0; k < 5; ++k)
        password[static_cast<size_t>(k + 1)] = digits[Order[static_cast<size_t>(k)]];
    // Five digits sum to at most 45, so the tens digit is at most 4 and the checksum always fits
    // the two end places.
    password[6] = static_cast<char>('0' + sum / 10);
    return password;
}

std::string create_temporary_password(const std::string& expiryDate) {
    const auto instant = parse_date_time(expiryDate);
    if (!instant)
        throw ConversionError("'" + expiryDate + "' n'est pas une date correcte");
    return create_temporary_password(split_instant(*instant).day);
}

// Puts each inner character back at place Order[k], which undoes create_temporary_password.
// Example: "9040050" rebuilds "45000", whose digit sum 9 equals tens '0' (last) and units '9'
// (first), giving day 45000.
std::optional<long> decode_password(std::string_view text) {
    if (text.size() != TemporaryPasswordLength)
        return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    const int checksum = (text[6] - '0') * 10 + (text[0] - '0');
    std::array<char, 5> digits{};
    int sum = 0;
    for (int k = 0; k < 5; ++k) {
        const char c = text[static_cast<size_t>(k + 1)];
        digits[static_cast<size_t>(Order[static_cast<size_t>(k)])] = c;
        sum += c - '0';
    }
    if (sum != checksum)
        return std::nullopt;
    long day = 0;
    for (char c : digits)
        day = day * 10 + (c - '0');
    // "0000000" is the field's blank content, never a password handed out.
    if (day == 0)
        return std::nullopt;
    return day;
}

std::string expiry_date_text(long day) {
    const CivilDateTime dt = civil_from_instant(static_cast<double>(day));
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", dt.day, dt.month, dt.year % 100);
    return text;
}

// The fixed passwords are tried before the temporary form. The expiry day itself still grants
// access: expiry 45000 works when today is 45000 and is refused at 45001.
PasswordVerdict check_password(std::string_view text, long today) {
    if (is_maintenance_password(text))
        return PasswordVerdict::Granted;
    if (is_administrator_password(text))
        return PasswordVerdict::Administrator;
    const auto expiry = decode_password(text);
    if (expiry && today <= *expiry)
        return PasswordVerdict::Granted;
    return PasswordVerdict::Refused;
}

bool read_access_auto(const std::filesystem::path& perUserStore) {
    // Only the exact text "Auto" counts. A missing store, section or key reads as "Manuel".
    return IniFile(perUserStore).readString(Section, "Access", "Manuel") == "Auto";
}

void write_access_auto(const std::filesystem::path& perUserStore, bool automatic) {
    std::error_code ec;
    // On a first run the store's folder may not exist yet. An error creating it is dropped here,
    // leaving any report to the save that follows.
    std::filesystem::create_directories(perUserStore.parent_path(), ec);
    IniFile store(perUserStore);
    store.writeString(Section, "Access", automatic ? "Auto" : "Manuel");
    store.save();
}

} // namespace talvex
