/*
 * Picks a served file's content type from its bytes, and from its path when the bytes say nothing.
 * content_type() first has sniff() try the binary signatures in table order, then HTML openings,
 * then the XML and script markers; the extension table follows, with "text/html" as the last
 * resort. Paths ending in ".svg" skip the sniffing. The views returned refer to string literals,
 * so callers may keep them for the life of the program.
 */
#include "content_type.h"

#include <array>
#include <cctype>

namespace tavix {
namespace {

// One marker and its place in the file. The first match in the table wins, so a longer marker must
// stand before a shorter one it begins with: "ftypavif" before "ftyp", or AVIF images would be
// reported as MP4.
struct Signature {
  size_t offset;
  // Needs the sv suffix when it contains zero bytes: "\0asm"sv is four bytes long, whereas the
  // plain literal would give an empty view, which matches every body long enough to reach the
  // offset.
  std::string_view bytes;
  std::string_view type;
};

using namespace std::string_view_literals;

// Binary kinds first; a RIFF or ISO container needs its second marker, checked below.
constexpr std::array kSignatures = {
    Signature{0, "\x7F" "ELF"sv, "application/x-executable"},
    Signature{0, "MZ"sv, "application/vnd.microsoft.portable-executable"},
    Signature{0, "\xCF\xFA\xED\xFE"sv, "application/x-mach-binary"},
    Signature{0, "\xCE\xFA\xED\xFE"sv, "application/x-mach-binary"},
    Signature{0, "\xCA\xFE\xBA\xBE"sv, "application/x-mach-binary"},
    Signature{0, "\0asm"sv, "application/wasm"},
    Signature{0, "\x89PNG\r\n\x1A\n"sv, "image/png"},
    Signature{0, "\xFF\xD8\xFF"sv, "image/jpeg"},
    Signature{0, "GIF87a"sv, "image/gif"},
    Signature{0, "GIF89a"sv, "image/gif"},
    Signature{8, "WEBP"sv, "image/webp"},
    Signature{0, "BM"sv, "image/bmp"},
    Signature{0, "II*\0"sv, "image/tiff"},
    Signature{0, "MM\0*"sv, "image/tiff"},
    Signature{0, "\0\0\1\0"sv, "image/x-icon"},
    Signature{0, "8BPS"sv, "image/vnd.adobe.photoshop"},
    Signature{4, "ftypavif"sv, "image/avif"},
    Signature{4, "ftypheic"sv, "image/heic"},
    Signature{4, "ftypqt"sv, "video/quicktime"},
    Signature{4, "ftyp"sv, "video/mp4"},
    Signature{0, "\x1A\x45\xDF\xA3"sv, "video/webm"},
    Signature{8, "AVI "sv, "video/x-msvideo"},
    Signature{0, "FLV"sv, "video/x-flv"},
    Signature{8, "WAVE"sv, "audio/x-wav"},
    Signature{0, "ID3"sv, "audio/mpeg"},
    Signature{0, "OggS"sv, "audio/ogg"},
    Signature{0, "fLaC"sv, "audio/x-flac"},
    Signature{0, "MThd"sv, "audio/midi"},
    Signature{0, "wOFF"sv, "application/font-woff"},
    Signature{0, "wOF2"sv, "application/font-woff"},
    Signature{0, "\0\1\0\0\0"sv, "application/font-sfnt"},
    Signature{0, "OTTO"sv, "application/font-sfnt"},
    Signature{0, "%PDF-"sv, "application/pdf"},
    Signature{0, "{\\rtf"sv, "application/rtf"},
    Signature{0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv, "application/x-ole-storage"},
    Signature{0, "PK\3\4"sv, "application/zip"},
    Signature{0, "\x1F\x8B\x08"sv, "application/gzip"},
    Signature{0, "BZh"sv, "application/x-bzip2"},
    Signature{0, "\xFD" "7zXZ\0"sv, "application/x-xz"},
    Signature{0, "7z\xBC\xAF\x27\x1C"sv, "application/x-7z-compressed"},
    Signature{0, "Rar!\x1A\x07"sv, "application/vnd.rar"},
    Signature{257, "ustar"sv, "application/x-tar"},
    Signature{0, "\x28\xB5\x2F\xFD"sv, "application/zstd"},
    Signature{0, "SQLite format 3\0"sv, "application/vnd.sqlite3"},
};

// Must be in upper case, since only the body's side is converted before comparing. The short "<B"
// does not claim "<BODY>", because looks_like_html() also checks the character after the opening.
constexpr std::array kHtmlOpenings = {
    "<!DOCTYPE HTML"sv, "<HTML"sv, "<HEAD"sv, "<SCRIPT"sv, "<IFRAME"sv, "<H1"sv,
    "<DIV"sv,           "<FONT"sv, "<TABLE"sv, "<A"sv,     "<STYLE"sv,  "<TITLE"sv,
    "<B"sv,             "<BODY"sv, "<BR"sv,    "<P"sv,     "<!--"sv,
};

// The length is tested first, since substr() throws when the offset lies past the end. "ustar" at
// 257 thus needs a body of at least 262 bytes.
bool matches_at(std::string_view body, size_t offset, std::string_view bytes) {
  return body.size() >= offset + bytes.size() && body.substr(offset, bytes.size()) == bytes;
}

// Bytes 4 to 7 hold the container's size, which varies, so they are left out of the comparison.
bool riff_container(std::string_view body, std::string_view kind) {
  return matches_at(body, 0, "RIFF") && matches_at(body, 8, kind);
}

bool starts_without_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    // The cast is needed because toupper() is undefined for negative values, which bytes from 0x80
    // up become where char is signed.
    if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

bool looks_like_html(std::string_view body) {
  const size_t start = body.find_first_not_of("\t\n\f\r ");
  if (start == std::string_view::npos) return false;
  const std::string_view rest = body.substr(start);
  for (std::string_view opening : kHtmlOpenings) {
    // The strict size test guarantees that there is a next character to read. "<html>" and "<html
    // lang" count as HTML, while a body that ends right after "<html" does not.
    if (starts_without_case(rest, opening) && rest.size() > opening.size()) {
      const char next = rest[opening.size()];
      if (next == ' ' || next == '>') return true;
    }
  }
  return false;
}

std::string_view sniff(std::string_view body) {
  for (const Signature& s : kSignatures) {
    if (!matches_at(body, s.offset, s.bytes)) continue;
    const bool riff_kind = s.bytes == "WEBP" || s.bytes == "AVI " || s.bytes == "WAVE";
    // A marker at offset 8 without "RIFF" at the start proves nothing, so the search goes on with
    // the later signatures.
    if (riff_kind && !riff_container(body, s.bytes)) continue;
    return s.type;
  }
  if (looks_like_html(body)) return "text/html";
  if (matches_at(body, 0, "<?xml")) return "text/xml";
  if (matches_at(body, 0, "#!/")) return "text/x-shellscript";
  // Empty means undecided and sends content_type() on to the extension.
  return {};
}

struct Extension {
  std::string_view extension;
  std::string_view type;
};

constexpr std::array kExtensions = {
    Extension{"css", "text/css"},
    Extension{"less", "text/css"},
    Extension{"sass", "text/css"},
    Extension{"styl", "text/css"},
    Extension{"csv", "text/csv"},
    Extension{"html", "text/html"},
    Extension{"ico", "image/vnd.microsoft.icon"},
    Extension{"js", "text/javascript"},
    Extension{"mjs", "text/javascript"},
    Extension{"json", "application/json"},
    Extension{"jsonld", "application/ld+json"},
    Extension{"mp4", "video/mp4"},
    Extension{"bin", "application/octet-stream"},
    Extension{"rtf", "application/rtf"},
    Extension{"svg", "image/svg+xml"},
    Extension{"txt", "text/plain"},
};

std::string_view by_extension(std::string_view path) {
  const size_t dot = path.rfind('.');
  // Without a dot the whole path is looked up, so a file called "js" counts as JavaScript.
  // "/lib/app.min.js" yields "js"; the comparison is case-sensitive, and the table's entries carry
  // no dot.
  const std::string_view extension = dot == std::string_view::npos ? path : path.substr(dot + 1);
  for (const Extension& e : kExtensions) {
    if (e.extension == extension) return e.type;
  }
  return "text/html";
}

}  // namespace

std::string_view content_type(std::string_view path, std::string_view body) {
  // An SVG file may open with "<?xml", which sniff() would report as "text/xml", so here the
  // extension decides alone.
  if (!path.ends_with(".svg")) {
    const std::string_view sniffed = sniff(body);
    if (!sniffed.empty() && sniffed != "text/plain") return sniffed;
  }
  return by_extension(path);
}

}  // namespace tavix
