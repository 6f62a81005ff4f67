#include "check_report.h"

#include <cstdio>

namespace pkrverchk {
namespace {

constexpr char kEmptyField[] = "-";
constexpr char kReplacementCharacter[] = "\xEF\xBF\xBD";

#ifdef _WIN32
void AppendUtf8(std::string& text, char32_t code) {
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    text += static_cast<char>(0xE0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (code >> 18));
    text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The system's names are UTF-16 and may hold a lone surrogate, which the standard conversion
// refuses with an exception that would end the tool; here it becomes U+FFFD, like an invalid byte
// in a JSON string.
std::string Utf8Path(const std::filesystem::path& path) {
  const std::wstring& units = path.native();
  std::string text;
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t code = static_cast<char16_t>(units[i]);
    if (IsHighSurrogate(code) && i + 1 < units.size() && IsLowSurrogate(static_cast<char16_t>(units[i + 1]))) {
      code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<char16_t>(units[++i]) - 0xDC00);
    } else if (IsHighSurrogate(code) || IsLowSurrogate(code)) {
      code = 0xFFFD;
    }
    AppendUtf8(text, code);
  }
  return text;
}
#else
// Names are bytes here; JsonString replaces what is not UTF-8.
std::string Utf8Path(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}
#endif

std::string TrimSpaces(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string OrDash(const std::string& text) { return text.empty() ? kEmptyField : text; }

// Tabs separate the fields and a line end ends the file's line, so neither may come from a name.
// A backslash before "x" is escaped too, so every "\x" of the output starts an escape.
std::string EscapeControlCharacters(std::string_view text) {
  std::string escaped;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool backslashBeforeX = byte == '\\' && i + 1 < text.size() && text[i + 1] == 'x';
    if (byte < 0x20 || byte == 0x7F || backslashBeforeX) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(byte));
      escaped += escape;
    } else {
      escaped += static_cast<char>(byte);
    }
  }
  return escaped;
}

// Length of the valid UTF-8 sequence at the start of `text`, or 0.
std::size_t ValidSequenceLength(std::string_view text) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t minimum = 0;
  char32_t code = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) { length = 2; minimum = 0x80; code = lead & 0x1F; }
  else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; minimum = 0x800; code = lead & 0x0F; }
  else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; minimum = 0x10000; code = lead & 0x07; }
  else return 0;
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

const char* ExampleStateName(ExampleState state) {
  switch (state) {
    case ExampleState::NotTested: return "not tested";
    case ExampleState::NotExample: return "no";
    case ExampleState::Example: return "yes";
  }
  return "";
}

const char* OpenActionName(OpenAction action) {
  switch (action) {
    case OpenAction::None: return "none";
    case OpenAction::OpenInPackage: return "package";
    case OpenAction::OpenInNotepad: return "notepad";
  }
  return "";
}

std::string FormatPlainLine(const CheckLine& line) {
  std::string text = EscapeControlCharacters(Utf8Path(line.path));
  if (line.failure) {
    return text + "\terror " + std::to_string(line.failure->number) + ": " +
           EscapeControlCharacters(line.failure->description);
  }
  const FileCheckResult& r = line.result;
  for (const std::string& field : {TrimSpaces(r.typeText), r.programVersionText, r.dataVersionText}) {
    text += '\t';
    text += OrDash(field);
  }
  text += '\t';
  text += ExampleStateName(r.exampleState);
  text += '\t';
  text += OpenActionName(r.openAction);
  return text;
}

std::string FormatJsonLine(const CheckLine& line) {
  const FileCheckResult& r = line.result;
  std::string text = "{\"path\":" + JsonString(Utf8Path(line.path));
  text += ",\"type\":" + JsonString(TrimSpaces(r.typeText));
  text += ",\"programVersion\":" + JsonString(r.programVersionText);
  text += ",\"dataVersion\":" + JsonString(r.dataVersionText);
  text += ",\"example\":" + JsonString(ExampleStateName(r.exampleState));
  text += ",\"open\":" + JsonString(OpenActionName(r.openAction));
  text += std::string(",\"beep\":") + (r.beep ? "true" : "false");
  text += ",\"error\":";
  if (line.failure) {
    text += "{\"number\":" + std::to_string(line.failure->number) +
            ",\"description\":" + JsonString(line.failure->description) + "}";
  } else {
    text += "null";
  }
  return text + "}";
}

std::string JsonString(std::string_view utf8) {
  std::string text = "\"";
  while (!utf8.empty()) {
    const char c = utf8.front();
    const std::size_t length = ValidSequenceLength(utf8);
    if (length == 0) {
      text += kReplacementCharacter;
      utf8.remove_prefix(1);
      continue;
    }
    if (c == '"' || c == '\\') {
      text += '\\';
      text += c;
    } else if (c == '\n') {
      text += "\\n";
    } else if (c == '\r') {
      text += "\\r";
    } else if (c == '\t') {
      text += "\\t";
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      text += escape;
    } else {
      text.append(utf8.substr(0, length));
    }
    utf8.remove_prefix(length);
  }
  return text + "\"";
}

}  // namespace pkrverchk
