/*
 * Byte-string helpers that work on raw bytes with 1-based positions: substrings, in-place trimming
 * of std::string and zero-terminated buffers, reversal, byte search, grouped decimal formatting
 * and an atoi-style field reader. Blanks are decided only by is_blank, and no locale is consulted.
 */
#include "byte_strings.h"

#include <algorithm>
#include <cstring>

namespace trivelo {

std::string chaineextraire(std::string_view text, long p, long n) {
  const long length = static_cast<long>(text.size());
  if (p < 1 || p > length || n == 0) return std::string();
  // A negative or too large count is cut to what remains from p: for "abcdef", p 3 and n 10 give n
  // 4 and the text "cdef".
  if (n < 0 || n > length - p + 1) n = length - p + 1;
  return std::string(text.substr(static_cast<size_t>(p - 1), static_cast<size_t>(n)));
}

std::string& chainenettoyerfin(std::string& text) {
  size_t end = text.size();
  while (end > 0 && is_blank(static_cast<unsigned char>(text[end - 1]))) --end;
  // Only the bytes before the trailing blanks are kept, so an all-blank text becomes empty.
  text.resize(end);
  return text;
}

std::string& chainenettoyerdebut(std::string& text) {
  size_t start = 0;
  while (start < text.size() && is_blank(static_cast<unsigned char>(text[start]))) ++start;
  text.erase(0, start);
  return text;
}

std::string& chainenettoyer(std::string& text) { return chainenettoyerfin(chainenettoyerdebut(text)); }

char* chainenettoyerfin(char* text) {
  if (!text) return text;
  size_t end = std::strlen(text);
  while (end > 0 && is_blank(static_cast<unsigned char>(text[end - 1]))) --end;
  // When nothing was trimmed, end equals the length and this rewrites the existing terminator.
  text[end] = '\0';
  return text;
}

char* chainenettoyerdebut(char* text) {
  if (!text) return text;
  size_t start = 0;
  while (text[start] != '\0' && is_blank(static_cast<unsigned char>(text[start]))) ++start;
  // The +1 moves the terminator along with the kept bytes.
  if (start > 0) std::memmove(text, text + start, std::strlen(text + start) + 1);
  return text;
}

char* chainenettoyer(char* text) { return chainenettoyerfin(chainenettoyerdebut(text)); }

std::string& chaineinverser(std::string& text) {
  std::reverse(text.begin(), text.end());
  return text;
}

long caracterechercher(std::string_view text, long p, unsigned char c) {
  if (p < 1) p = 1;
  // For "abc", p 4 returns 0 here; p 1 searching for 'c' finds index 2 and returns position 3.
  if (p > static_cast<long>(text.size())) return 0;
  const size_t found = text.find(static_cast<char>(c), static_cast<size_t>(p - 1));
  return found == std::string_view::npos ? 0 : static_cast<long>(found) + 1;
}

std::string nombreformater(int64_t value, const char* separateur, bool plus, int minimum) {
  // Magnitude as unsigned, so the most negative value keeps all its digits.
  uint64_t magnitude = value < 0 ? uint64_t(0) - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits;
  do {
    digits.push_back(static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  std::reverse(digits.begin(), digits.end());

  std::string result;
  if (value < 0) result.push_back('-');
  else if (plus) result.push_back('+');
  // Padding zeros go between the sign and the digits and stay outside the grouping below: 42 with
  // minimum 5 and separator "." gives "00042".
  for (int i = static_cast<int>(digits.size()); i < minimum; ++i) result.push_back('0');

  if (separateur == nullptr) return result + digits;
  // The leading group takes the remainder of the digit count, or a full three when the count
  // divides evenly: "1234567" gives first 1 and "1.234.567".
  const size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  result.append(digits, 0, first);
  for (size_t i = first; i < digits.size(); i += 3) {
    result.append(separateur);
    result.append(digits, i, 3);
  }
  return result;
}

long read_decimal_field(std::string_view field) {
  size_t i = 0;
  auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (i < field.size() && space(field[i])) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  long value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
    // Once the value reaches 100000000, further digits are still consumed but no longer added, so
    // "123456789012" yields 123456789.
    if (value < 100000000L) value = value * 10 + (field[i] - '0');
  }
  return negative ? -value : value;
}

}  // namespace trivelo
