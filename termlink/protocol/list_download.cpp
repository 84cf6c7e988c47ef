// The blocking list commands: the list is read line by line while it arrives, so reading adds
// little to the transfer. Only a list made exactly of its header line, its record lines and its
// end line is read this way; any other text is left to parseWholeList at the end, which decides
// as it always does.
#include <algorithm>
#include <cstring>
#include <string>

#include "protocol/download.h"
#include "protocol/reply_tests.h"
#include "protocol/text_scan.h"

namespace termlink {
namespace {

class LineByLineReader {
 public:
  LineByLineReader(std::int32_t serial, const ListFormat& format, const BlockAllocator& blocks)
      : blocks_(blocks),
        serial_(serial),
        format_(format),
        header_(std::string(format.header) + "%n"),
        prefix_(formatText(format.linePrefix, sno(serial))),
        endLine_(formatText(format.endLine, sno(serial))) {}
  ~LineByLineReader() { blocks_.release(records_); }
  LineByLineReader(const LineByLineReader&) = delete;
  LineByLineReader& operator=(const LineByLineReader&) = delete;

  // Reads the lines of `text` completed since the previous call: the plain record lines at once,
  // every other line by itself.
  void read(std::string_view text) {
    const std::string_view lines = text.substr(0, text.rfind('\n') + 1);  // the complete ones
    while (regular_ && pos_ < lines.size()) {
      if (headerRead_ && !ended_ && read_ < announced_ && format_.readPlainLines != nullptr) {
        readPlainLines(lines.substr(pos_));
        if (!regular_ || pos_ == lines.size()) return;
      }
      const std::size_t lf = lines.find('\n', pos_);
      readLine(lines.substr(pos_, lf + 1 - pos_));
      pos_ = lf + 1;
    }
  }

  // True when the whole text was a regular list; then hands out count and records.
  bool finish(std::string_view text, std::int32_t* count, void** records) {
    if (!regular_ || !ended_ || pos_ != text.size() || read_ != announced_) return false;
    *count = announced_;
    *records = records_;
    records_ = nullptr;
    return true;
  }

 private:
  void readLine(std::string_view line) {
    if (ended_) {
      regular_ = false;  // text after the end line
    } else if (!headerRead_) {
      int replied = 0, used = -1;
      regular_ = scanText(line, header_.c_str(), &replied, &announced_, &used) == 2 && used > 0 &&
                 line.substr(static_cast<std::size_t>(used)) == "\r\n" && announced_ > 0;
      headerRead_ = true;
    } else if (read_ < announced_) {
      regular_ = line.substr(0, prefix_.size()) == prefix_ && grow();
      if (!regular_) return;
      unsigned char* record = records_ + static_cast<std::size_t>(read_) * format_.recordSize;
      const std::size_t used = format_.parseRecord(line.substr(prefix_.size()), serial_, record);
      regular_ = used > 0 && line.substr(prefix_.size() + used) == "\r\n";
      ++read_;
    } else {
      regular_ = line == endLine_;
      ended_ = true;
    }
  }

  // Reads the plain record lines at the start of `rest` (complete lines), as many as the header
  // announced; each takes at least the prefix and 8 bytes.
  void readPlainLines(std::string_view rest) {
    const std::size_t fit = rest.size() / (prefix_.size() + 8);
    const std::size_t wanted = static_cast<std::size_t>(announced_ - read_);
    if (fit == 0) return;
    if (!grow(std::min(fit, wanted))) {
      regular_ = false;
      return;
    }
    const std::size_t room = capacity_ / format_.recordSize - static_cast<std::size_t>(read_);
    std::size_t used = 0;
    const std::size_t n = format_.readPlainLines(
        rest, prefix_, serial_, records_ + static_cast<std::size_t>(read_) * format_.recordSize,
        std::min(room, wanted), used);
    read_ += static_cast<std::int32_t>(n);
    pos_ += used;
  }

  // Makes room for `more` records after those read.
  bool grow(std::size_t more = 1) {
    const std::size_t needed = (static_cast<std::size_t>(read_) + more) * format_.recordSize;
    if (needed <= capacity_) return true;
    const std::size_t size = needed < 4096 ? 4096 : std::max(needed, 2 * capacity_);
    void* bigger = blocks_.resize(records_, size);
    if (bigger == nullptr) return false;
    records_ = static_cast<unsigned char*>(bigger);
    capacity_ = size;
    return true;
  }

  const BlockAllocator& blocks_;
  std::int32_t serial_;
  const ListFormat& format_;
  std::string header_, prefix_, endLine_;
  std::size_t pos_ = 0;
  bool regular_ = true, headerRead_ = false, ended_ = false;
  std::int32_t announced_ = 0, read_ = 0;
  unsigned char* records_ = nullptr;
  std::size_t capacity_ = 0;
};

}  // namespace

bool downloadList(std::int32_t serial, const ListFormat& format, const BlockAllocator& blocks,
                  std::int32_t* count, void** records) {
  LineByLineReader reader(serial, format, blocks);
  std::string text;
  if (!downloadAll(serial, formatText(format.request, sno(serial)), format.endMarker, text,
                   [&reader](std::string_view sofar) { reader.read(sofar); }))
    return false;
  if (reader.finish(text, count, records)) return true;
  return parseWholeList(text, serial, format, blocks, count, records);
}

}  // namespace termlink
