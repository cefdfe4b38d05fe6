// String toolkit: substrings by 1-based position, trims, reversal, byte search, number formatting
// and the decimal field reader of the catalogue.
#include <climits>
#include <cstdint>
#include <string>

#include "byte_strings.h"
#include "test_helpers.h"

namespace trivelo {
namespace {

// p is a 1-based start position; n is a length, and a negative length means "to the end".
struct ExtractCase {
  const char* text;
  long p;
  long n;
  const char* expected;
};

// A start outside 1..size gives an empty result. A length past the end is cut at the end, and any
// negative length takes the rest. LONG_MAX as p or n does not overflow. Bytes above 0x7F count
// singly: p=2 with n=2 on the three-byte "\xe9t\xe9" gives its last two bytes.
TEST(ByteString, ExtractByPositionAndLength) {
  const ExtractCase cases[] = {
      {"abcde", 2, 3, "bcd"},       {"abcde", 2, 10, "bcde"},   {"abcde", 2, -1, "bcde"},
      {"abcde", 6, 1, ""},          {"abcde", 0, 2, ""},        {"abcde", -4, 2, ""},
      {"abcde", 5, 0, ""},          {"abcde", 5, 1, "e"},       {"abcde", 1, 5, "abcde"},
      {"abcde", 1, -7, "abcde"},    {"abcde", 3, LONG_MAX, "cde"}, {"abcde", LONG_MAX, 1, ""},
      {"", 1, -1, ""},              {"", 0, 0, ""},             {"", 1, 1, ""},
      {"\xe9t\xe9", 2, 2, "t\xe9"},
  };
  for (const ExtractCase& c : cases) {
    EXPECT_EQ(chaineextraire(c.text, c.p, c.n), c.expected) << c.text << " p=" << c.p << " n=" << c.n;
  }
}

struct TrimCase {
  const char* text;
  const char* end;
  const char* start;
  const char* two;
};

// Blanks (space, tab, CR, LF) are removed at both ends. At the start, the leading 0x01 and 0x1f go
// too: "\x01\x1f x\x7f" becomes "x\x7f". 0x7f and 0xa0 stay wherever they are.
TEST(ByteString, TrimRemovesBlanksAndKeepsHighBytes) {
  const TrimCase cases[] = {
      {"abc \t\r\n", "abc", "abc \t\r\n", "abc"},
      {"  ab  ", "  ab", "ab  ", "ab"},
      {" \t\r\n", "", "", ""},
      {"\x01\x1f x\x7f", "\x01\x1f x\x7f", "x\x7f", "x\x7f"},
      {"\xa0x\xa0", "\xa0x\xa0", "\xa0x\xa0", "\xa0x\xa0"},
      {"", "", "", ""},
      {"a b", "a b", "a b", "a b"},
  };
  for (const TrimCase& c : cases) {
    std::string s = c.text;
    EXPECT_EQ(chainenettoyerfin(s), c.end) << '"' << c.text << '"';
    s = c.text;
    EXPECT_EQ(chainenettoyerdebut(s), c.start) << '"' << c.text << '"';
    s = c.text;
    EXPECT_EQ(chainenettoyer(s), c.two) << '"' << c.text << '"';

    // The forms on zero-terminated buffers change the buffer in place and return it.
    char buffer[32];
    // The 32-byte buffer holds every case text with its terminator.
    std::snprintf(buffer, sizeof buffer, "%s", c.text);
    EXPECT_EQ(chainenettoyerfin(buffer), buffer);
    EXPECT_STREQ(buffer, c.end);
    std::snprintf(buffer, sizeof buffer, "%s", c.text);
    EXPECT_EQ(chainenettoyerdebut(buffer), buffer);
    EXPECT_STREQ(buffer, c.start);
    std::snprintf(buffer, sizeof buffer, "%s", c.text);
    // For the two-sided trim only the buffer contents are checked, not the returned pointer.
    EXPECT_STREQ(chainenettoyer(buffer), c.two);
  }
  // A null buffer is returned as null.
  EXPECT_EQ(chainenettoyerfin(static_cast<char*>(nullptr)), nullptr);
  EXPECT_EQ(chainenettoyerdebut(static_cast<char*>(nullptr)), nullptr);
  EXPECT_EQ(chainenettoyer(static_cast<char*>(nullptr)), nullptr);
}

TEST(ByteString, ReverseSwapsTheBytes) {
  const std::pair<const char*, const char*> cases[] = {
      {"abcd", "dcba"}, {"abc", "cba"}, {"a", "a"}, {"", ""}, {"\xe9z", "z\xe9"},
  };
  for (const auto& [text, expected] : cases) {
    std::string s = text;
    EXPECT_EQ(chaineinverser(s), expected);
  }
}

TEST(ByteString, FindAByteFromAPosition) {
  // The result is the 1-based position of the first match at or after p, or 0 when there is none.
  // A p below 1 searches from the start; a p past the end gives 0.
  const std::string pattern = "abcde@ghij";  // 10 bytes, "@" at position 6
  const std::pair<long, long> cases[] = {{1, 6}, {6, 6}, {7, 0}, {10, 0}, {11, 0}, {0, 6}, {-5, 6}, {LONG_MAX, 0}};
  for (const auto& [p, expected] : cases) EXPECT_EQ(caracterechercher(pattern, p, '@'), expected) << "p=" << p;

  EXPECT_EQ(caracterechercher("", 1, '@'), 0);
  // The search starts at position 3, so the '@' at 2 is skipped and the one at 4 is found.
  EXPECT_EQ(caracterechercher("a@b@", 3, '@'), 4);
  EXPECT_EQ(caracterechercher("x\xe9y", 1, 0xE9), 2);  // bytes above 0x7F are ordinary bytes
  EXPECT_EQ(caracterechercher("abc", 1, '\0'), 0);      // the terminator is never found
}

struct NumberCase {
  int64_t value;
  const char* separateur;
  bool plus;
  int minimum;
  const char* expected;
};

// The separator goes between groups of three digits, counted from the right; a null or empty
// separator means no grouping. Zeros padding up to the minimum are put in front of the grouped
// digits without separators, and the sign is not counted. For example, INT64_MIN with minimum 22
// has 19 digits, so three zeros are added: "-0009,223,...". INT64_MIN is formatted without
// overflow.
TEST(ByteString, FormatANumber) {
  const NumberCase cases[] = {
      {1234567, ",", false, 0, "1,234,567"},
      {123, ",", false, 0, "123"},
      {123456, ",", false, 0, "123,456"},
      {1234, ",", false, 6, "001,234"},
      {5, nullptr, true, 3, "+005"},
      {-5, nullptr, false, 3, "-005"},
      {0, nullptr, false, 0, "0"},
      {0, nullptr, true, 0, "+0"},
      {-1234, ",", true, 0, "-1,234"},
      {12345, nullptr, false, 3, "12345"},
      {7, nullptr, false, 0, "7"},
      {12, nullptr, false, 0, "12"},
      {1234567, "\xc2\xa0", false, 0, "1\xc2\xa0" "234\xc2\xa0" "567"},
      {1234, "", false, 0, "1234"},
      {1000000000000000LL, nullptr, false, 0, "1000000000000000"},
      {INT64_MAX, ",", false, 0, "9,223,372,036,854,775,807"},
      {INT64_MIN, nullptr, false, 0, "-9223372036854775808"},
      {INT64_MIN, ",", true, 22, "-0009,223,372,036,854,775,808"},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(nombreformater(c.value, c.separateur, c.plus, c.minimum), c.expected) << c.value;
  }
}

// Blanks around the number are skipped, and a sign is allowed directly before the digits. Reading
// stops at the first non-digit. A field with no digits gives 0, and so does "- 1", because a blank
// follows the sign.
TEST(ByteString, ReadADecimalField) {
  const std::pair<const char*, long> cases[] = {
      {"01", 1}, {" 1", 1}, {"1 ", 1}, {"\t7", 7}, {"-3", -3}, {"+4", 4}, {"1a", 1},
      {"ab", 0}, {"", 0},  {"  ", 0}, {"- 1", 0}, {"009", 9}, {"999", 999},
  };
  for (const auto& [field, expected] : cases) EXPECT_EQ(read_decimal_field(field), expected) << '"' << field << '"';
}

}  // namespace
}  // namespace trivelo
