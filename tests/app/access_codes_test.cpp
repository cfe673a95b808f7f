// Maintenance access: the fixed passwords, the temporary passwords and their expiry day,
// and the per-user access mode.
#include "app/access_codes.h"
#include "base/conversion_error.h"
#include "base/ini_file.h"
#include "data/instant.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::testing;

namespace {

// Fixed "today" for these tests. The temporary-password table gives this date the day number
// 45731, counted from 30/12/1899.
const long March15_2025 = days_from_civil(2025, 3, 15);

// One row of the fixed-password table: the text typed and the verdict that check_password must
// return for it.
struct Verdict {
    const char* text;
    PasswordVerdict expected;
};

class FixedPasswords : public ::testing::TestWithParam<Verdict> {};

// The day argument is irrelevant to fixed passwords. The table shows that any change of case, a
// leading space, a missing or an extra character gives Refused. "vostel4291" is refused while
// "vostel42918" is Administrator, so the administrator text is matched whole and not by prefix.
TEST_P(FixedPasswords, AreComparedExactly) {
    EXPECT_EQ(check_password(GetParam().text, March15_2025), GetParam().expected)
        << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Table, FixedPasswords,
    ::testing::Values(Verdict{"vostel42", PasswordVerdict::Granted},
                      Verdict{"vostel42918", PasswordVerdict::Administrator},
                      Verdict{"vostel42x", PasswordVerdict::Refused},
                      Verdict{"vostel4291", PasswordVerdict::Refused},
                      Verdict{"Vostel42", PasswordVerdict::Refused},
                      Verdict{"VOSTEL42918", PasswordVerdict::Refused},
                      Verdict{" vostel42", PasswordVerdict::Refused},
                      Verdict{"vostel4", PasswordVerdict::Refused},
                      Verdict{"", PasswordVerdict::Refused}));

struct KnownPassword {
    const char* date;
    long day;
    const char* password;
};

class TemporaryPasswords : public ::testing::TestWithParam<KnownPassword> {};

TEST_P(TemporaryPasswords, CarryTheirExpiryDayBetweenTwoChecksumDigits) {
    const KnownPassword& k = GetParam();
    // The date text reads as dd/mm/yy with the year taken as 2000 + yy, so "31/12/99" is
    // 31/12/2099, day 73050, not a day in 1999.
    EXPECT_EQ(days_from_civil(2000 + std::stoi(std::string(k.date).substr(6)),
                              std::stoi(std::string(k.date).substr(3, 2)),
                              std::stoi(std::string(k.date).substr(0, 2))),
              k.day);
    // Both overloads, from date text and from day number, must give the same password. Decoding it
    // and formatting its day then lead back to the same date text.
    EXPECT_EQ(create_temporary_password(std::string(k.date)), k.password);
    EXPECT_EQ(create_temporary_password(k.day), k.password);
    EXPECT_EQ(decode_password(k.password), k.day);
    EXPECT_EQ(expiry_date_text(k.day), k.date);
}

// The day number counts days from 30/12/1899; its digits sit in the order 4 1 5 3 2 between
// the units and the tens of their sum.
INSTANTIATE_TEST_SUITE_P(Table, TemporaryPasswords,
                         ::testing::Values(KnownPassword{"15/03/25", 45731, "0341752"},
                                           KnownPassword{"01/01/00", 36526, "2236562"},
                                           KnownPassword{"31/12/99", 73050, "5570031"},
                                           KnownPassword{"29/02/24", 45351, "8541351"}));

// Only the upper bound is checked: 400 days before expiry still passes, and the day after the
// expiry day is refused.
TEST(TemporaryPassword, WorksUpToAndIncludingItsExpiryDay) {
    const std::string password = create_temporary_password(March15_2025);
    EXPECT_EQ(check_password(password, March15_2025 - 400), PasswordVerdict::Granted);
    EXPECT_EQ(check_password(password, March15_2025), PasswordVerdict::Granted);
    EXPECT_EQ(check_password(password, March15_2025 + 1), PasswordVerdict::Refused);
}

// Worked example: 45731 has the digits 4 5 7 3 1, which sum to 20. The password is the units 0,
// then digits 4 1 5 3 2 (3 4 1 7 5), then the tens 2. Raising any one digit by one (9 is lowered
// to 8) moves that sum by one, so the end digits no longer match.
TEST(TemporaryPassword, ADigitChangedBreaksTheChecksum) {
    const std::string password = "0341752";
    for (size_t place = 0; place < password.size(); ++place) {
        std::string changed = password;
        changed[place] = changed[place] == '9' ? '8' : static_cast<char>(changed[place] + 1);
        EXPECT_FALSE(decode_password(changed)) << changed;
        EXPECT_EQ(check_password(changed, March15_2025), PasswordVerdict::Refused) << changed;
    }
}

TEST(TemporaryPassword, TwoInnerDigitsSwappedKeepTheChecksumAndGiveAnotherDay) {
    // Swapping the 3 and the 4 keeps the digit sum at 20, so the checksum still holds, but the day
    // read back is 35741 and not 45731.
    const auto swapped = decode_password("0431752");
    ASSERT_TRUE(swapped);
    EXPECT_NE(*swapped, March15_2025);
}

// Wrong length (six or eight characters), a letter, a space, a sign or an empty text all give an
// empty result instead of a day.
TEST(TemporaryPassword, MalformedTextsAreNotPasswords) {
    for (const char* text : {"034175", "03417520", "03417a2", "0341 52", "-341752", "0000000", ""})
        EXPECT_FALSE(decode_password(text)) << '"' << text << '"';
}

// Unlike decode_password, which returns nothing for bad input, a date that does not exist or does
// not parse raises ConversionError.
TEST(TemporaryPassword, ADateThatIsNotOneIsAConversionError) {
    for (const char* text : {"31/02/25", "15/13/25", "15/03/", "aa/bb/cc"})
        EXPECT_THROW(create_temporary_password(std::string(text)), ConversionError) << text;
}

TEST(AccessMode, OnlyAutoGrantsAccessAtStartUp) {
    ScratchDir dir;
    const fs::path store = dir / "config" / "Orvane" / "Talvex2.conf";
    // No store file yet reads as manual. The folders of this path do not exist either, so the
    // write that follows must create them for the read back to be true.
    EXPECT_FALSE(read_access_auto(store));
    write_access_auto(store, true);
    EXPECT_TRUE(read_access_auto(store));
    write_access_auto(store, false);
    EXPECT_FALSE(read_access_auto(store));
    // Off is stored as the word "Manuel". Any stored value other than the one written for on reads
    // as manual, case included.
    EXPECT_EQ(IniFile(store).readString("Settings", "Access", ""), "Manuel");
    for (const char* other : {"auto", "AUTO", "Oui", ""}) {
        IniFile file(store);
        file.writeString("Settings", "Access", other);
        file.save();
        EXPECT_FALSE(read_access_auto(store)) << other;
    }
}

TEST(AccessMode, KeepsTheRegionalFormatsOfTheSameStore) {
    ScratchDir dir;
    const fs::path store = dir / "Talvex2.conf";
    write_bytes(store, "[International]\r\nsDecimal=.\r\n");
    write_access_auto(store, true);
    EXPECT_EQ(IniFile(store).readString("International", "sDecimal", ""), ".");
    // "[International]\r\n" is 17 bytes and "sDecimal=.\r\n" is 12, so the 29 bytes compared show
    // that the existing section stays first, unchanged, with its CRLF endings.
    EXPECT_EQ(read_bytes(store).substr(0, 29), "[International]\r\nsDecimal=.\r\n");
}

} // namespace
