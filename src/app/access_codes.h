// Maintenance access: the two fixed passwords (held only as salted digests), the temporary
// passwords that carry their own expiry day, the check the password window and the command
// line share, and the per-user "Access" mode that grants access at start-up.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace talvex {

constexpr int TemporaryPasswordLength = 7;

// "Mot de passe erroné !": a wrong, malformed or expired password.
inline constexpr const char* WrongPasswordMessage = "Mot de passe erroné !";

// True when `text` is exactly the maintenance password (case-sensitive).
bool is_maintenance_password(std::string_view text);
// True when `text` is exactly the administrator password (case-sensitive).
bool is_administrator_password(std::string_view text);

// A temporary password: seven digits. The expiry day (days since 30/12/1899, five digits)
// fills the five inner places in a scrambled order; the sum of those digits, on two digits,
// stands at the two ends. Throws ConversionError when the day does not fit five digits.
std::string create_temporary_password(long expiryDay);
// The same from a date typed "dd/mm/yy" (a two-digit year is 20yy). Throws ConversionError
// naming the text when it is not a date.
std::string create_temporary_password(const std::string& expiryDate);
// The expiry day of a temporary password, or nothing when the text is not one: not seven
// digits, a checksum that does not match, or the day 0 (the blank "0000000").
std::optional<long> decode_password(std::string_view text);
// A day number as the administrator window shows it: "dd/mm/yy".
std::string expiry_date_text(long day);

enum class PasswordVerdict {
    Granted,       // maintenance access (the maintenance password, or a temporary one in date)
    Administrator, // the administrator window opens; the access level does not change
    Refused,       // "Mot de passe erroné !"
};

// The password window's check. `today` is today's day number: a temporary password works
// up to and including its expiry day.
PasswordVerdict check_password(std::string_view text, long today);

// The access mode in the per-user store: "Auto" grants maintenance access at start-up
// without a password; any other value, or none, is "Manuel".
bool read_access_auto(const std::filesystem::path& perUserStore);
// Writes "Auto" or "Manuel". Throws ConversionError when the store cannot be written.
void write_access_auto(const std::filesystem::path& perUserStore, bool automatic);

} // namespace talvex
