#include "platform/x11/docks/config_text.hpp"

#include <vector>

namespace tavorin::x11 {

namespace {

struct Line {
  std::size_t begin;  // first byte
  std::size_t end;    // one past the last byte before the line end
};

std::vector<Line> linesOf(std::string_view text) {
  std::vector<Line> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    std::size_t content = end;
    if (content > begin && text[content - 1] == '\r') --content;
    lines.push_back({begin, content});
    begin = end + 1;
  }
  return lines;
}

std::string_view trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// The lines [first, last) that belong to the section (all of them without one); nothing when the
// section is missing. `closing` is the index of its "}" line (or the line count).
struct Span {
  std::size_t first;
  std::size_t last;
};

std::optional<Span> sectionSpan(std::string_view text, const std::vector<Line>& lines,
                                std::string_view section) {
  if (section.empty()) return Span{0, lines.size()};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line =
        trimmed(text.substr(lines[i].begin, lines[i].end - lines[i].begin));
    if (!line.starts_with(section) || trimmed(line.substr(section.size())) != "{") continue;
    int depth = 1;
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
      const std::string_view inner =
          trimmed(text.substr(lines[j].begin, lines[j].end - lines[j].begin));
      if (inner.ends_with("{")) ++depth;
      if (inner == "}" && --depth == 0) return Span{i + 1, j};
    }
    return Span{i + 1, lines.size()};
  }
  return std::nullopt;
}

// Where the value of `key` starts on a line, or nothing when the line does not set it.
std::optional<std::size_t> valueStart(std::string_view line, std::string_view key) {
  const auto first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos || line.substr(first, key.size()) != key) return std::nullopt;
  std::size_t at = first + key.size();
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
    ++at;
  if (at >= line.size() || line[at] != '=') return std::nullopt;
  ++at;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
    ++at;
  return at;
}

}  // namespace

std::optional<std::string> configValue(std::string_view text, std::string_view section,
                                       std::string_view key) {
  const auto lines = linesOf(text);
  const auto span = sectionSpan(text, lines, section);
  if (!span) return std::nullopt;
  for (std::size_t i = span->first; i < span->last; ++i) {
    const std::string_view line = text.substr(lines[i].begin, lines[i].end - lines[i].begin);
    if (const auto at = valueStart(line, key)) return std::string(trimmed(line.substr(*at)));
  }
  return std::nullopt;
}

std::string withConfigValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view separator, std::string_view value) {
  const auto lines = linesOf(text);
  const auto span = sectionSpan(text, lines, section);
  std::string result(text);
  if (span) {
    for (std::size_t i = span->first; i < span->last; ++i) {
      const std::string_view line = text.substr(lines[i].begin, lines[i].end - lines[i].begin);
      if (const auto at = valueStart(line, key)) {
        // Trailing spacing after the old value goes with it.
        result.replace(lines[i].begin + *at, line.size() - *at, value);
        return result;
      }
    }
  }
  const std::string entry = std::string(key) + std::string(separator) + std::string(value);
  if (span && !section.empty()) {
    // Before the section's closing line, indented like the line before it.
    std::string indent = "  ";
    if (span->last > span->first) {
      const std::string_view previous = text.substr(
          lines[span->last - 1].begin, lines[span->last - 1].end - lines[span->last - 1].begin);
      indent = std::string(previous.substr(0, previous.find_first_not_of(" \t")));
    }
    const std::size_t at = span->last < lines.size() ? lines[span->last].begin : text.size();
    std::string inserted = indent + entry + "\n";
    if (at == text.size() && !text.empty() && text.back() != '\n') inserted = "\n" + inserted;
    result.insert(at, inserted);
    return result;
  }
  if (!section.empty()) {
    if (!result.empty() && result.back() != '\n') result += '\n';
    return result + std::string(section) + " {\n  " + entry + "\n}\n";
  }
  if (!result.empty() && result.back() != '\n') result += '\n';
  return result + entry + "\n";
}

}  // namespace tavorin::x11
