// Fingerprint templates between the caller and a terminal: framed as the terminal keeps them, as
// raw template bytes, and through files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "termlink.h"
#include "api/caller_blocks.h"
#include "protocol/commands.h"
#include "protocol/reply_tests.h"
#include "protocol/template_frame.h"
#include "transport/locks.h"

using namespace termlink;

namespace {

// Reply area for gettemplet, whose reply carries the whole framed template after the status text.
constexpr std::size_t kTemplateReplyArea = 600;
constexpr int kGetTemplateTimeoutMs = 1500;
// Pause between the terminal's ready and sending the template bytes.
constexpr int kReadyPauseMs = 280;
constexpr int kSendTemplateTimeoutMs = 900;
// A framed-template file is sent as at most its first 600 bytes; a longer one is cut, not refused.
constexpr std::size_t kTemplateFileMost = 600;
// The two raw file sizes that are accepted; reading stops at kRawFileMost.
constexpr std::size_t kRawFileMost = 338;
constexpr std::size_t kRawFileShort = 256;

bool missing(const char* name) { return name == nullptr || *name == '\0'; }

// Reads at most `most` bytes of an existing file; nothing when it cannot be opened.
std::optional<std::string> readHead(const char* name, std::size_t most) {
  const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string data(most, '\0');
  std::size_t got = 0;
  while (got < most) {
    const ssize_t n = ::read(fd, data.data() + got, most - got);
    // An interrupted read is retried; end of file or an error stops the loop with the bytes read
    // so far.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  data.resize(got);
  return data;
}

// Creates or replaces the file with `data`; a file is never left half written: the data goes to
// a scratch file beside it, which then takes the name.
bool writeWhole(const char* name, std::string_view data) {
  // mkstemp replaces the six X's with a unique suffix and creates the file beside the target, so
  // the rename stays in one directory and replaces the target in one step.
  std::string scratch = std::string(name) + ".XXXXXX";
  const int fd = ::mkstemp(scratch.data());
  if (fd < 0) return false;
  bool ok = true;
  for (std::size_t done = 0; ok && done < data.size();) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  // mkstemp creates the file as 0600; it is widened to 0644 before taking the name, and a failing
  // fchmod or close also fails the write.
  ok = ::fchmod(fd, 0644) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok && ::rename(scratch.c_str(), name) == 0) return true;
  ::unlink(scratch.c_str());
  return false;
}

// Reads the framed template into `framed`; the result of CKT_GetFPTemplate.
int32_t readTemplate(int32_t Sno, int32_t person, int32_t finger, std::string& framed) {
  // Runs through CKT_GetFPTemplate so the same reply checks apply; the block is released on every
  // path, and a null one is ignored.
  uint8_t* block = nullptr;
  int32_t length = 0;
  const int32_t result = CKT_GetFPTemplate(Sno, person, finger, &block, &length);
  if (result == CKT_OK)
    framed.assign(reinterpret_cast<const char*>(block), static_cast<std::size_t>(length));
  CKT_FreeMemory(block);
  return result;
}

}  // namespace

extern "C" {

int32_t CKT_GetFPTemplate(int32_t Sno, int32_t person, int32_t finger, uint8_t** block,
                          int32_t* length) {
  if (block == nullptr || length == nullptr) return CKT_FAILED;
  ReplyArea reply(kTemplateReplyArea);
  if (!exchange(Sno, formatText("(%u,gettemplet,%d,%d)", sno(Sno), person, finger), reply,
                kGetTemplateTimeoutMs))
    return CKT_FAILED;
  // The reply must begin with this prefix, followed either by err,none or by start) with the
  // framed bytes directly after it.
  const std::string prefix = formatText("(%u,gettemplet,", sno(Sno));
  if (!replyHasPrefix(reply.bytes(), prefix)) return CKT_FAILED;
  const std::string_view rest = reply.bytes().substr(prefix.size());
  if (rest.substr(0, 8) == "err,none") {
    *block = nullptr;
    *length = 0;
    return CKT_NOT_FOUND;
  }
  if (rest.substr(0, 6) != "start)") return CKT_FAILED;
  const std::string_view framed = rest.substr(6);
  // The frames are checked before anything is allocated, and a bad template clears both outputs.
  if (!isValidTemplate(framed)) {
    *block = nullptr;
    *length = 0;
    return CKT_FAILED;
  }
  auto* out = static_cast<uint8_t*>(copyToCallerBlock(framed.data(), framed.size()));
  // No memory, or an empty template, leaves the outputs untouched and gives 0.
  if (out == nullptr) return CKT_FAILED;
  *block = out;
  *length = static_cast<int32_t>(framed.size());
  return CKT_OK;
}

int32_t CKT_PutFPTemplate(int32_t Sno, int32_t person, int32_t finger, const uint8_t* block,
                          int32_t length) {
  if (block == nullptr || length <= 0) return CKT_FAILED;
  // The announcement and the template travel together: no other command may come between.
  std::lock_guard lock(exchangeLock());
  // The first reply is fully checked before the same area is reused for the verdict.
  ReplyArea reply(kCommandReplyArea);
  if (!exchange(Sno, formatText("(%u,sendtemplet,%d,%d)", sno(Sno), person, finger), reply,
                kCommandTimeoutMs))
    return CKT_FAILED;
  const std::string prefix = formatText("(%u,sendtemplet,", sno(Sno));
  if (!replyHasPrefix(reply.text(), prefix)) return CKT_FAILED;
  const std::string_view answer = reply.text().substr(prefix.size());
  // Both answers are compared with the whole remaining line, CR LF included.
  if (answer == "err,none)\r\n") return CKT_NOT_FOUND;
  if (answer != "ready)\r\n") return CKT_FAILED;

  std::this_thread::sleep_for(std::chrono::milliseconds(kReadyPauseMs));
  const std::string_view data(reinterpret_cast<const char*>(block), static_cast<std::size_t>(length));
  // The bytes go out unwrapped; the terminal's verdict comes back as one reply line.
  if (!exchange(Sno, data, reply, kSendTemplateTimeoutMs)) return CKT_FAILED;
  const std::string_view verdict = reply.text();
  // An err,err answer gives -2; only the exact ok line gives 1, and anything else gives 0.
  if (verdict.size() > prefix.size() && verdict.substr(prefix.size()) == "err,err)\r\n")
    return CKT_TEMPLATE_REFUSED;
  return verdict == prefix + "ok)\r\n" ? CKT_OK : CKT_FAILED;
}

int32_t CKT_GetFPTemplateSaveFile(int32_t Sno, int32_t person, int32_t finger, const char* file) {
  if (missing(file)) return CKT_NO_FILE_NAME;
  std::string framed;
  const int32_t result = readTemplate(Sno, person, finger, framed);
  if (result != CKT_OK) return result;
  // The file is written only after a successful read, so a failed read leaves an existing file
  // alone.
  return writeWhole(file, framed) ? CKT_OK : CKT_FILE_NOT_WRITTEN;
}

int32_t CKT_PutFPTemplateLoadFile(int32_t Sno, int32_t person, int32_t finger, const char* file) {
  if (missing(file)) return CKT_NO_FILE_NAME;
  // An empty file reaches CKT_PutFPTemplate with length 0 and gives 0.
  const auto data = readHead(file, kTemplateFileMost);
  if (!data) return CKT_FILE_NOT_OPENED;
  return CKT_PutFPTemplate(Sno, person, finger, reinterpret_cast<const uint8_t*>(data->data()),
                           static_cast<int32_t>(data->size()));
}

int32_t CKT_GetFPRawData(int32_t Sno, int32_t person, int32_t finger, uint8_t* buffer) {
  if (buffer == nullptr) return CKT_FAILED;
  std::string framed;
  const int32_t result = readTemplate(Sno, person, finger, framed);
  if (result != CKT_OK) return result;
  const auto raw = rawTemplateOf(framed);
  if (!raw) return CKT_FAILED;
  std::memcpy(buffer, raw->data(), raw->size());
  // The count replaces 1 on success, so a 256-byte template returns 256.
  return static_cast<int32_t>(raw->size());
}

int32_t CKT_GetFPRawDataSaveFile(int32_t Sno, int32_t person, int32_t finger, const char* file) {
  if (missing(file)) return CKT_NO_FILE_NAME;
  std::string framed;
  const int32_t result = readTemplate(Sno, person, finger, framed);
  if (result != CKT_OK) return result;
  const auto raw = rawTemplateOf(framed);
  if (!raw) return CKT_FAILED;
  return writeWhole(file, *raw) ? CKT_OK : CKT_FILE_NOT_WRITTEN;
}

int32_t CKT_PutFPRawData(int32_t Sno, int32_t person, int32_t finger, const uint8_t* raw,
                         int32_t length) {
  // Lengths whose halves do not fit a frame's count byte are refused before anything is framed or
  // sent.
  if (raw == nullptr || length <= 0 || !isFrameableLength(static_cast<std::size_t>(length)))
    return CKT_FAILED;
  // The framed form then takes the same announcement and verdict path as CKT_PutFPTemplate.
  const std::string framed = frameRawTemplate(
      std::string_view(reinterpret_cast<const char*>(raw), static_cast<std::size_t>(length)));
  return CKT_PutFPTemplate(Sno, person, finger, reinterpret_cast<const uint8_t*>(framed.data()),
                           static_cast<int32_t>(framed.size()));
}

int32_t CKT_PutFPRawDataLoadFile(int32_t Sno, int32_t person, int32_t finger, const char* file) {
  if (missing(file)) return CKT_NO_FILE_NAME;
  // A file longer than 338 bytes is read as its first 338 and passes the size test.
  const auto raw = readHead(file, kRawFileMost);
  if (!raw) return CKT_FILE_NOT_OPENED;
  // A 300-byte file, for one, gives -5 and nothing is sent.
  if (raw->size() != kRawFileShort && raw->size() != kRawFileMost) return CKT_WRONG_FILE_SIZE;
  return CKT_PutFPRawData(Sno, person, finger, reinterpret_cast<const uint8_t*>(raw->data()),
                          static_cast<int32_t>(raw->size()));
}

}  // extern "C"
