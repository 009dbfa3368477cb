#include "engine/app/DialogText.h"

#include <algorithm>

namespace eng {

namespace {

// UTF-8 continuation bytes belong to the character before them: a break never falls there.
bool isContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t charCount(const std::string& s) {
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return !isContinuation(c); }));
}

// Byte offset of the first `n` characters of `s`.
std::size_t bytesOf(const std::string& s, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t seen = 0; i < s.size(); ++i) {
    if (!isContinuation(s[i]) && seen++ == n) break;
  }
  return i;
}

void wrapLine(const std::string& line, std::size_t width, std::string& out) {
  std::string current;
  auto flush = [&] {
    out += current;
    out += '\n';
    current.clear();
  };
  std::size_t start = 0;
  while (start <= line.size()) {
    std::size_t end = line.find(' ', start);
    if (end == std::string::npos) end = line.size();
    std::string word = line.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    if (!current.empty() && charCount(current) + 1 + charCount(word) > width) flush();
    while (charCount(word) > width) {
      if (!current.empty()) flush();
      std::size_t cut = bytesOf(word, width);
      current = word.substr(0, cut);
      word.erase(0, cut);
      flush();
    }
    if (word.empty()) continue;
    if (!current.empty()) current += ' ';
    current += word;
  }
  out += current;
}

}  // namespace

std::string wrapForDialog(const std::string& text, std::size_t width) {
  width = std::max<std::size_t>(width, 1);
  std::string out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    wrapLine(text.substr(start, end == std::string::npos ? std::string::npos : end - start), width,
             out);
    if (end == std::string::npos) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace eng
