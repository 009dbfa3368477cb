#include "engine/xlsx/XlsxReader.h"

#include <zip.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string_view>

namespace eng {

namespace {

constexpr std::string_view kRelOfficeDocument = "/officeDocument";
constexpr std::string_view kRelSharedStrings = "/sharedStrings";

bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Producers differ in whether they prefix the spreadsheet namespace ("x:row"), so elements are
// matched by their local name.
std::string_view localName(const pugi::xml_node& node) {
  std::string_view n = node.name();
  auto colon = n.find(':');
  return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

pugi::xml_node child(const pugi::xml_node& parent, std::string_view name) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && localName(c) == name) return c;
  }
  return {};
}

template <class F>
void forEachChild(const pugi::xml_node& parent, std::string_view name, F&& fn) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && localName(c) == name) fn(c);
  }
}

// The relationship id of a <sheet> is an attribute in the relationships namespace, whose
// prefix is the producer's choice ("r:id" nearly always).
std::string relationshipId(const pugi::xml_node& sheet) {
  for (pugi::xml_attribute a = sheet.first_attribute(); a; a = a.next_attribute()) {
    std::string_view n = a.name();
    if (n.size() > 3 && endsWith(n, ":id")) return a.value();
  }
  return {};
}

void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The code unit of an _xHHHH_ escape at `i`, if there is one.
std::optional<std::uint32_t> escapeAt(std::string_view s, std::size_t i) {
  if (i + 7 > s.size() || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_') return std::nullopt;
  std::uint32_t unit = 0;
  auto [end, ec] = std::from_chars(s.data() + i + 2, s.data() + i + 6, unit, 16);
  if (ec != std::errc() || end != s.data() + i + 6) return std::nullopt;
  return unit;
}

// Characters XML cannot carry are written as _xHHHH_ in spreadsheet strings, one UTF-16 code
// unit each: a character beyond the first plane comes as a surrogate pair. A lone surrogate
// has no character and becomes U+FFFD, so the text stays valid UTF-8.
std::string decodeEscapes(std::string_view s) {
  if (s.find("_x") == std::string_view::npos) return std::string(s);
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    std::optional<std::uint32_t> unit = escapeAt(s, i);
    if (!unit) {
      out += s[i++];
      continue;
    }
    i += 7;
    std::uint32_t cp = *unit;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      std::optional<std::uint32_t> low = escapeAt(s, i);
      if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
        i += 7;
      } else {
        cp = 0xFFFD;
      }
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    appendUtf8(out, cp);
  }
  return out;
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing
// beyond U+10FFFF. XML parsers pass bytes through, so a damaged file can hold anything.
bool isValidUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t length = 0;
    std::uint32_t cp = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      length = 2;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      length = 3;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      length = 4;
      cp = b & 0x07;
    } else {
      return false;
    }
    if (i + length > s.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// Text of a shared string item or an inline string: plain <t>, or rich-text runs <r><t>;
// phonetic hints (<rPh>) are not part of the value.
std::string stringItemText(const pugi::xml_node& item) {
  std::string out;
  for (pugi::xml_node c = item.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (localName(c) == "t") {
      out += c.text().get();
    } else if (localName(c) == "r") {
      forEachChild(c, "t", [&](const pugi::xml_node& t) { out += t.text().get(); });
    }
  }
  return decodeEscapes(out);
}

// "worksheets/sheet1.xml" seen from "xl/workbook.xml" is "xl/worksheets/sheet1.xml"; a target
// starting with "/" is taken from the package root.
std::string resolvePart(std::string_view sourcePart, std::string_view target) {
  std::string joined;
  if (!target.empty() && target.front() == '/') {
    joined = std::string(target.substr(1));
  } else {
    auto slash = sourcePart.rfind('/');
    joined = (slash == std::string_view::npos ? std::string()
                                              : std::string(sourcePart.substr(0, slash + 1))) +
             std::string(target);
  }
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start <= joined.size()) {
    auto end = joined.find('/', start);
    if (end == std::string::npos) end = joined.size();
    std::string seg = joined.substr(start, end - start);
    if (seg == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!seg.empty() && seg != ".") {
      segments.push_back(std::move(seg));
    }
    start = end + 1;
  }
  std::string out;
  for (const auto& seg : segments) out += (out.empty() ? "" : "/") + seg;
  return out;
}

std::string relsPartOf(std::string_view part) {
  auto slash = part.rfind('/');
  if (slash == std::string_view::npos) return "_rels/" + std::string(part) + ".rels";
  return std::string(part.substr(0, slash + 1)) + "_rels/" + std::string(part.substr(slash + 1)) +
         ".rels";
}

// Parses "C7" into row 6, column 2. False when the text is not a cell name.
bool parseCellName(std::string_view ref, std::size_t& row, std::size_t& column) {
  std::size_t i = 0;
  std::size_t col = 0;
  while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z') {
    col = col * 26 + static_cast<std::size_t>(ref[i] - 'A' + 1);
    if (col > 1'000'000) return false;
    ++i;
  }
  if (i == 0 || i == ref.size()) return false;
  std::size_t r = 0;
  auto [end, ec] = std::from_chars(ref.data() + i, ref.data() + ref.size(), r);
  if (ec != std::errc() || end != ref.data() + ref.size() || r == 0) return false;
  row = r - 1;
  column = col - 1;
  return true;
}

class ZipPackage {
 public:
  ZipPackage(const std::filesystem::path& file, const XlsxLimits& limits)
      : file_(file.string()), limits_(limits) {
    std::ifstream probe(file, std::ios::binary);
    if (!probe) throw XlsxError(file_ + ": cannot open the file for reading");
    probe.close();
    int code = 0;
    zip_ = zip_open(file_.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!zip_) {
      zip_error_t error;
      zip_error_init_with_code(&error, code);
      std::string reason = zip_error_strerror(&error);
      zip_error_fini(&error);
      if (code == ZIP_ER_NOZIP) {
        throw XlsxError(file_ + ": not an .xlsx workbook (not a zip archive: " + reason + ")");
      }
      throw XlsxError(file_ + ": cannot read the zip archive (" + reason + ")");
    }
  }
  ~ZipPackage() {
    if (zip_) zip_discard(zip_);
  }
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;

  const std::string& fileName() const { return file_; }

  bool has(const std::string& part) const {
    return zip_name_locate(zip_, part.c_str(), ZIP_FL_NOCASE) >= 0;
  }

  std::string read(const std::string& part) {
    zip_int64_t index = zip_name_locate(zip_, part.c_str(), ZIP_FL_NOCASE);
    if (index < 0) throw XlsxError(file_ + ": the workbook has no part \"" + part + "\"");
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &st) != 0) {
      throw XlsxError(file_ + ": " + part + ": " + zip_strerror(zip_));
    }
    if ((st.valid & ZIP_STAT_SIZE) != 0) checkSize(part, st.size);

    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> f(
        zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0), &zip_fclose);
    if (!f) throw XlsxError(file_ + ": " + part + ": " + zip_strerror(zip_));
    std::string out;
    if ((st.valid & ZIP_STAT_SIZE) != 0) out.reserve(static_cast<std::size_t>(st.size));
    char buffer[64 * 1024];
    for (;;) {
      zip_int64_t n = zip_fread(f.get(), buffer, sizeof buffer);
      if (n < 0) {
        throw XlsxError(file_ + ": " + part + ": the archive is damaged (" +
                        zip_file_strerror(f.get()) + ")");
      }
      if (n == 0) break;
      // The declared size is only a claim; count what actually comes out.
      checkSize(part, out.size() + static_cast<std::uint64_t>(n));
      out.append(buffer, static_cast<std::size_t>(n));
    }
    total_ += out.size();
    return out;
  }

 private:
  void checkSize(const std::string& part, std::uint64_t size) const {
    if (size > limits_.maxEntryBytes) {
      throw XlsxError(file_ + ": " + part + " unpacks to more than " +
                      std::to_string(limits_.maxEntryBytes) + " bytes; refusing to read it");
    }
    if (total_ + size > limits_.maxTotalBytes) {
      throw XlsxError(file_ + ": the workbook unpacks to more than " +
                      std::to_string(limits_.maxTotalBytes) + " bytes; refusing to read it");
    }
  }

  std::string file_;
  XlsxLimits limits_;
  zip_t* zip_ = nullptr;
  std::uint64_t total_ = 0;
};

pugi::xml_document parseXml(ZipPackage& zip, const std::string& part) {
  std::string text = zip.read(part);
  pugi::xml_document doc;
  pugi::xml_parse_result result =
      doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
  if (!result) {
    throw XlsxError(zip.fileName() + ": " + part + ": malformed XML at byte " +
                    std::to_string(result.offset) + " (" + result.description() + ")");
  }
  return doc;
}

struct Relationship {
  std::string type;
  std::string target;  // resolved part name
};

// The relationships of `part`, by id. A part without a .rels file has none.
std::vector<std::pair<std::string, Relationship>> relationshipsOf(ZipPackage& zip,
                                                                  const std::string& part) {
  std::vector<std::pair<std::string, Relationship>> out;
  std::string rels = relsPartOf(part);
  if (!zip.has(rels)) return out;
  pugi::xml_document doc = parseXml(zip, rels);
  forEachChild(doc.document_element(), "Relationship", [&](const pugi::xml_node& r) {
    if (std::string_view(r.attribute("TargetMode").value()) == "External") return;
    out.push_back(
        {r.attribute("Id").value(),
         {r.attribute("Type").value(), resolvePart(part, r.attribute("Target").value())}});
  });
  return out;
}

std::optional<std::string> targetOfType(
    const std::vector<std::pair<std::string, Relationship>>& rels, std::string_view typeSuffix) {
  for (const auto& [id, rel] : rels) {
    if (endsWith(rel.type, typeSuffix)) return rel.target;
  }
  return std::nullopt;
}

struct SparseCell {
  std::size_t row;
  std::size_t column;
  XlsxCell cell;
};

XlsxCell readCell(const pugi::xml_node& c, const std::vector<std::string>& shared,
                  const std::string& where) {
  XlsxCell cell;
  std::string_view type = c.attribute("t").value();
  pugi::xml_node v = child(c, "v");
  std::string value = v ? v.text().get() : "";
  if (type == "inlineStr") {
    pugi::xml_node is = child(c, "is");
    if (!is) return cell;
    cell.type = XlsxCell::Type::Text;
    cell.text = stringItemText(is);
    if (!isValidUtf8(cell.text)) throw XlsxError(where + ": the text is not UTF-8");
    return cell;
  }
  if (!v) return cell;  // formatted but empty
  if (type == "s") {
    std::size_t index = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), index);
    if (ec != std::errc() || end != value.data() + value.size() || index >= shared.size()) {
      throw XlsxError(where + ": shared string index \"" + value + "\" is out of range");
    }
    cell.type = XlsxCell::Type::Text;
    cell.text = shared[index];
  } else if (type == "str" || type == "e" || type == "d") {
    cell.type = XlsxCell::Type::Text;
    cell.text = decodeEscapes(value);
  } else if (type == "b") {
    cell.type = XlsxCell::Type::Boolean;
    cell.number = (value == "1" || value == "true") ? 1.0 : 0.0;
    cell.text = cell.number != 0.0 ? "TRUE" : "FALSE";
  } else if (type.empty() || type == "n") {
    double number = 0.0;
    const char* first = value.data();
    const char* last = first + value.size();
    if (first != last && *first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, number);
    if (ec != std::errc() || end != last || first == last) {
      throw XlsxError(where + ": \"" + value + "\" is not a number");
    }
    cell.type = XlsxCell::Type::Number;
    cell.number = number;
    cell.text = value;
  } else {
    throw XlsxError(where + ": unknown cell type \"" + std::string(type) + "\"");
  }
  if (cell.isText() && !isValidUtf8(cell.text)) throw XlsxError(where + ": the text is not UTF-8");
  return cell;
}

}  // namespace

const XlsxCell& XlsxSheet::cell(std::size_t row, std::size_t column) const {
  static const XlsxCell empty;
  if (row >= rows.size() || column >= rows[row].size()) return empty;
  return rows[row][column];
}

std::string XlsxReader::columnName(std::size_t column) {
  std::string out;
  std::size_t n = column + 1;
  while (n > 0) {
    out.insert(out.begin(), static_cast<char>('A' + (n - 1) % 26));
    n = (n - 1) / 26;
  }
  return out;
}

std::string XlsxReader::cellName(std::size_t row, std::size_t column) {
  return columnName(column) + std::to_string(row + 1);
}

XlsxSheet XlsxReader::readFirstSheet(const std::filesystem::path& file, const XlsxLimits& limits) {
  ZipPackage zip(file, limits);
  const std::string& name = zip.fileName();

  std::string workbookPart = "xl/workbook.xml";
  if (auto main = targetOfType(relationshipsOf(zip, ""), kRelOfficeDocument)) workbookPart = *main;
  if (!zip.has(workbookPart)) {
    throw XlsxError(name + ": not an .xlsx workbook (no part \"" + workbookPart + "\")");
  }
  pugi::xml_document workbook = parseXml(zip, workbookPart);
  pugi::xml_node firstSheet = child(child(workbook.document_element(), "sheets"), "sheet");
  if (!firstSheet) throw XlsxError(name + ": " + workbookPart + ": the workbook has no sheet");

  XlsxSheet sheet;
  sheet.name = firstSheet.attribute("name").value();
  const std::string sheetLabel = name + ", sheet \"" + sheet.name + "\"";
  auto rels = relationshipsOf(zip, workbookPart);
  std::string id = relationshipId(firstSheet);
  std::string sheetPart;
  for (const auto& [relId, rel] : rels) {
    if (relId == id) sheetPart = rel.target;
  }
  if (sheetPart.empty()) {
    throw XlsxError(sheetLabel + ": " + workbookPart + " names relationship \"" + id +
                    "\", which " + relsPartOf(workbookPart) + " does not hold");
  }
  if (!zip.has(sheetPart)) {
    throw XlsxError(sheetLabel + ": the sheet's part \"" + sheetPart + "\" is missing");
  }

  std::vector<std::string> shared;
  if (auto sst = targetOfType(rels, kRelSharedStrings); sst && zip.has(*sst)) {
    pugi::xml_document doc = parseXml(zip, *sst);
    forEachChild(doc.document_element(), "si",
                 [&](const pugi::xml_node& si) { shared.push_back(stringItemText(si)); });
  }

  pugi::xml_document doc = parseXml(zip, sheetPart);
  pugi::xml_node data = child(doc.document_element(), "sheetData");
  std::vector<SparseCell> cells;
  std::uint64_t textBytes = 0;
  std::size_t nextRow = 0;
  forEachChild(data, "row", [&](const pugi::xml_node& rowNode) {
    std::size_t row = nextRow;
    if (pugi::xml_attribute r = rowNode.attribute("r")) {
      std::string_view text = r.value();
      std::size_t oneBased = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), oneBased);
      if (ec != std::errc() || end != text.data() + text.size() || oneBased == 0) {
        throw XlsxError(sheetLabel + ": bad row number \"" + std::string(text) + "\"");
      }
      row = oneBased - 1;
    } else if (pugi::xml_node first = child(rowNode, "c")) {
      // A row without its number stands where its first cell's reference puts it.
      std::size_t refRow = 0, refColumn = 0;
      if (pugi::xml_attribute ref = first.attribute("r");
          ref && parseCellName(ref.value(), refRow, refColumn)) {
        row = refRow;
      }
    }
    if (row >= limits.maxRows) {
      throw XlsxError(sheetLabel + ": row " + std::to_string(row + 1) + " is beyond the limit of " +
                      std::to_string(limits.maxRows) + " rows");
    }
    nextRow = row + 1;
    std::size_t nextColumn = 0;
    forEachChild(rowNode, "c", [&](const pugi::xml_node& c) {
      std::size_t column = nextColumn;
      if (pugi::xml_attribute r = c.attribute("r")) {
        std::size_t refRow = 0;
        if (!parseCellName(r.value(), refRow, column)) {
          throw XlsxError(sheetLabel + ": bad cell reference \"" + std::string(r.value()) + "\"");
        }
        // Spreadsheet programs name a cell by where it is shown; one that claims another row
        // than its own would be read, and reported, in the wrong place.
        if (refRow != row) {
          throw XlsxError(sheetLabel + ": cell " + std::string(r.value()) + " stands in row " +
                          std::to_string(row + 1));
        }
      }
      if (column >= limits.maxColumns) {
        throw XlsxError(sheetLabel + ": cell " + cellName(row, column) +
                        " is beyond the limit of " + std::to_string(limits.maxColumns) +
                        " columns");
      }
      nextColumn = column + 1;
      XlsxCell cell = readCell(c, shared, sheetLabel + ", cell " + cellName(row, column));
      // Shared strings are copied into each cell that uses them: a short file can name one
      // long string a million times.
      textBytes += cell.text.size();
      if (textBytes > limits.maxTotalBytes) {
        throw XlsxError(sheetLabel + ": the cells' text passes " +
                        std::to_string(limits.maxTotalBytes) + " bytes at cell " +
                        cellName(row, column) + "; refusing to read it");
      }
      if (!cell.isEmpty()) cells.push_back({row, column, std::move(cell)});
    });
  });

  std::size_t rowCount = 0;
  for (const auto& c : cells) {
    rowCount = std::max(rowCount, c.row + 1);
    sheet.columnCount = std::max(sheet.columnCount, c.column + 1);
  }
  // Each cell came from at least a few bytes of XML, but the gaps between them did not: a
  // handful of far-apart cells must not make us allocate a huge empty grid.
  const std::uint64_t gridBytes = std::uint64_t{rowCount} * sizeof(std::vector<XlsxCell>) +
                                  std::uint64_t{rowCount} * sheet.columnCount * sizeof(XlsxCell);
  if (gridBytes > limits.maxTotalBytes) {
    throw XlsxError(sheetLabel + ": the used range A1:" +
                    cellName(rowCount - 1, sheet.columnCount - 1) + " is too large to read");
  }
  sheet.rows.assign(rowCount, std::vector<XlsxCell>(sheet.columnCount));
  for (auto& c : cells) sheet.rows[c.row][c.column] = std::move(c.cell);
  return sheet;
}

}  // namespace eng
