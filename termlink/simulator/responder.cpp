/*
 * Plays the terminal side of the protocol. Responder::onInput buffers bytes from the line and
 * splits off one unit per pass: a bracketed request, template data while an upload is armed, or a
 * modem string in modem mode. It passes each parsed request to answer, which picks a person or
 * record list or a one-line reply from reply, then applies the SimOptions malformations, the
 * rewrite hook and the delay. List replies are composed lazily through Outgoing::more, about 64
 * KiB at a time; composeAll forces the rest when the whole text is needed. The state kept between
 * calls is the input buffer, the time of the last input and the upload armed by "sendtemplet".
 */
#include "responder.h"

#include <algorithm>
#include <charconv>

#include "template_frames.h"

namespace termsim {
namespace {

// The byte that opens and closes binary frames: template data after "sendtemplet" and modem
// handshake frames.
constexpr char kFrameEnd = static_cast<char>(0xC0);
// Buffered input older than this is discarded at the next call, so a stale partial request never
// joins newer bytes.
constexpr auto kStaleInput = std::chrono::seconds(1);
// How long after "sendtemplet,ready" the template data may arrive; after that, the bytes are read
// as ordinary input again.
constexpr auto kTemplateWait = std::chrono::seconds(3);
// Once this many bytes are buffered without a complete frame pair, the template data is judged as
// it stands instead of waited on further.
constexpr std::size_t kLongestTemplate = 2048;
// The growth each call of Outgoing::more aims for: 64 << 10 = 65536 bytes. A piece can exceed it
// by one line, since the check is made before each line.
constexpr std::size_t kListPieceBytes = std::size_t{64} << 10;

template <typename T>
void appendNumber(std::string& out, T value) {
  // 24 characters hold any 64-bit integer with its sign.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

// "(" sno "," — the start of every line a terminal sends.
std::string lineStart(std::uint32_t sno) {
  std::string s = "(";
  appendNumber(s, sno);
  s += ',';
  return s;
}

std::string line(std::uint32_t sno, std::string_view rest) {
  std::string s = lineStart(sno);
  s += rest;
  s += ")\r\n";
  return s;
}

// The search resumes after the inserted text, so a replacement that itself contains `from` is not
// replaced again.
void replaceAll(std::string& s, std::string_view from, std::string_view to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

std::string dotted(const std::array<std::uint8_t, 4>& a) {
  std::string s;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (i) s += '.';
    appendNumber(s, a[i]);
  }
  return s;
}

// The numeric arguments of a request, each within [low, high]; nothing when any is missing,
// not a number or out of range.
std::optional<std::vector<long long>> numbers(const Request& r, std::size_t count, long long low,
                                              long long high) {
  // The count must match exactly; netsetip, for instance, takes four numbers and no more.
  if (r.args.size() != count) return std::nullopt;
  std::vector<long long> values;
  for (const std::string& a : r.args) {
    const auto v = parseNumber(a);
    if (!v || *v < low || *v > high) return std::nullopt;
    values.push_back(*v);
  }
  return values;
}

// True when the options cut a list of `count` lines short.
bool cutShort(std::size_t count, const SimOptions& options) {
  // A negative dropAfterRecords means no cut. A value of 10 cuts a list of 25 items after 10
  // lines, but leaves a list of 10 whole.
  return options.dropAfterRecords >= 0 && static_cast<std::size_t>(options.dropAfterRecords) < count;
}

// A list reply: the header line "(sno,<word>data,count)", a line per item made by `appendLine`,
// then the end line "(sno,<word>dataend)", as the options have it (cut short after some lines,
// without its end line). The lines are composed a piece at a time, so that a long list starts on
// its way at once and the rest follows as it is made, as a terminal sends its memory while it
// reads it.
template <typename Item, typename AppendLine>
Outgoing listReply(const std::string& start, const char* word, std::vector<Item> items, const SimOptions& options,
                   AppendLine appendLine) {
  // The header always gives the full count, even when the list is cut short: three persons for
  // serial number 123 give "(123,ygdata,3)\r\n".
  std::string header = start + word + "data,";
  appendNumber(header, items.size());
  header += ")\r\n";
  const bool cut = cutShort(items.size(), options);
  const std::size_t count = cut ? static_cast<std::size_t>(options.dropAfterRecords) : items.size();
  // A cut list never gets its end line, and MissingEndLine drops it as well.
  const bool withEnd = !cut && options.malformation != Malformation::MissingEndLine;
  std::string end = withEnd ? start + word + "dataend)\r\n" : "";
  // The items move into a shared const vector, so that copies of the std::function share them
  // instead of duplicating the list.
  auto all = std::make_shared<const std::vector<Item>>(std::move(items));
  Outgoing o;
  o.bytes = std::move(header);
  // `next` survives between calls because the lambda is mutable. Each call appends lines until the
  // text has grown by kListPieceBytes or the items run out, returns true while items remain, and
  // adds the end line with the last piece.
  o.more = [all, count, end = std::move(end), appendLine, next = std::size_t{0}](std::string& out) mutable {
    const std::size_t full = out.size() + kListPieceBytes;
    while (next < count && out.size() < full) appendLine(out, (*all)[next++]);
    if (next < count) return true;
    out += end;
    return false;
  };
  // The first piece is composed right behind the header. If the whole list fits in it, `more` is
  // cleared, so the reply counts as complete.
  if (!o.more(o.bytes)) o.more = nullptr;
  o.dropAfter = cut;
  return o;
}

bool isOptionWord(std::string_view word) {
  for (std::string_view w : kOptionWords)
    if (w == word) return true;
  return false;
}

}  // namespace

// Each call appends the next piece to the same bytes. Clearing `more` afterwards marks the reply
// as whole.
void composeAll(Outgoing& reply) {
  if (reply.more)
    while (reply.more(reply.bytes)) {
    }
  reply.more = nullptr;
}

Responder::Responder(std::vector<std::shared_ptr<TerminalState>> terminals)
    : terminals_(std::move(terminals)) {}

std::string Responder::realtimeLine(std::uint32_t sno, const ClockingRecord& record) {
  std::string s = lineStart(sno);
  s += "kq,";
  appendNumber(s, record.personId);
  s += ',';
  s += record.time;
  s += ',';
  appendNumber(s, record.value);
  s += ")\r\n";
  return s;
}

// Serial number 0 goes to the first terminal. An empty list, or an unknown number, gives nullptr,
// and the request then goes unanswered.
std::shared_ptr<TerminalState> Responder::addressee(std::uint32_t sno) const {
  if (terminals_.empty()) return nullptr;
  if (sno == 0) return terminals_.front();
  for (const auto& t : terminals_)
    if (t->sno() == sno) return t;
  return nullptr;
}

std::vector<Outgoing> Responder::onInput(std::string_view bytes, const SimOptions& options,
                                         Clock::time_point now, std::vector<std::string>& log) {
  // The stale check uses the time of the previous input, before lastInput_ is moved to now.
  if (!buffer_.empty() && now - lastInput_ > kStaleInput) buffer_.clear();
  buffer_.append(bytes);
  lastInput_ = now;

  std::vector<Outgoing> out;
  // Each pass either consumes a unit from the front of the buffer or breaks out to wait for more
  // bytes.
  while (!buffer_.empty()) {
    if (pendingTemplate_ && now > pendingTemplate_->deadline) pendingTemplate_.reset();
    // While an upload is armed, anything that does not start with '(' is taken as template data.
    if (pendingTemplate_ && buffer_.front() != '(') {
      auto answered = takeTemplateData(options, log);
      if (!answered) break;  // the frames are still arriving
      if (!answered->bytes.empty()) out.push_back(std::move(*answered));
      continue;
    }
    // A '(' at the front cancels an armed upload. When nothing is armed this does nothing.
    pendingTemplate_.reset();  // a new request instead of the template data
    // Modem input that matches nothing and is not still arriving falls through to the '(' search
    // below, which discards it.
    if (options.modem && buffer_.front() != '(') {
      bool incomplete = false;
      auto answered = takeModemInput(options, log, incomplete);
      if (answered) {
        if (!answered->bytes.empty()) out.push_back(std::move(*answered));
        continue;
      }
      if (incomplete) break;  // a modem string still arriving
    }
    // Bytes before the first '(' are dropped as noise; with no '(' at all, the whole buffer goes.
    const std::size_t open = buffer_.find('(');
    if (open == std::string::npos) {
      buffer_.clear();
      break;
    }
    buffer_.erase(0, open);
    // A length of 0 keeps the request buffered for the next call. npos removes only this '(' so
    // that the scan resumes at the next one.
    const std::size_t length = requestLength(buffer_);
    if (length == 0) break;
    if (length == std::string_view::npos) {
      buffer_.erase(0, 1);
      continue;
    }
    const std::string text = buffer_.substr(0, length);
    buffer_.erase(0, length);
    // Every framed request is logged, including unparseable ones, ones for unknown terminals, and
    // ones in silent mode.
    log.push_back(text);
    const auto request = parseRequest(text);
    const auto terminal = request ? addressee(request->sno) : nullptr;
    if (!terminal || options.silent) continue;
    Outgoing answered = answer(*request, text, *terminal, options, now);
    if (!answered.bytes.empty()) out.push_back(std::move(answered));
  }
  return out;
}

Outgoing Responder::answer(const Request& request, std::string_view text, TerminalState& terminal,
                           const SimOptions& options, Clock::time_point now) {
  // Addressing used the request's serial number, but the reply carries the terminal's own unless
  // options.replySno overrides it.
  const std::uint32_t sno = options.replySno.value_or(terminal.sno());
  Outgoing o = request.word == "ygdata"   ? personList(terminal, sno, options)
               : request.word == "kqdata" ? recordList(terminal, sno, options)
                                          : Outgoing{reply(request, terminal, sno, options, now)};
  // Spoiling and rewriting work on the whole reply.
  if (options.malformation != Malformation::None || options.rewriteReply) composeAll(o);
  std::string& bytes = o.bytes;
  // FiveMacNumbers, BadChecksum and MissingEndLine act while the reply is composed, so they reach
  // the default case here.
  switch (options.malformation) {
    case Malformation::ClosingBracket: replaceAll(bytes, ")\r\n", "]\r\n"); break;
    // Only the first byte, "(", survives, and an empty reply stays empty.
    case Malformation::OneByte: bytes.resize(std::min<std::size_t>(bytes.size(), 1)); break;
    // This touches only lines ending ",ok)\r\n"; lists and data replies pass unchanged.
    case Malformation::WrongWord: replaceAll(bytes, ",ok)\r\n", ",err)\r\n"); break;
    default: break;
  }
  if (options.rewriteReply) bytes = options.rewriteReply(text, std::move(bytes));
  o.delayMs = options.replyDelayMs;
  return o;
}

std::string Responder::reply(const Request& r, TerminalState& t, std::uint32_t sno,
                             const SimOptions& options, Clock::time_point now) {
  const std::string& w = r.word;
  // Both stock answers are built up front for the many branches below: word "kqclr" for serial
  // number 5 gives "(5,kqclr,ok)\r\n" and "(5,kqclr,err)\r\n".
  const std::string refused = line(sno, w + ",err");
  const std::string ok = line(sno, w + ",ok");

  if (w == "sysinfo") {
    const auto [major, minor] = t.firmware();
    std::string s = "sysinfo,v";
    appendNumber(s, major);
    s += '.';
    appendNumber(s, minor);
    for (long long v : {static_cast<long long>(t.personCapacity()),
                        static_cast<long long>(t.persons().size()),
                        static_cast<long long>(t.templateCount()),
                        static_cast<long long>(t.recordCount()),
                        static_cast<long long>(t.clearedRecords().size()),
                        static_cast<long long>(t.realtimeMode())}) {
      s += ',';
      appendNumber(s, v);
    }
    return line(sno, s);
  }
  if (w == "netinfo") {
    const NetSettings n = t.net();
    std::string s = "netinfo," + dotted(n.ip) + ',' + dotted(n.mask) + ',' + dotted(n.gateway) +
                    ',' + dotted(n.server) + ',';
    // The MAC numbers are written in decimal and joined by '-', so {0, 17, 34, 51, 68, 85} gives
    // "0-17-34-51-68-85". FiveMacNumbers writes only the first five.
    const std::size_t macs = options.malformation == Malformation::FiveMacNumbers ? 5 : 6;
    for (std::size_t i = 0; i < macs; ++i) {
      if (i) s += '-';
      appendNumber(s, n.mac[i]);
    }
    s += ',';
    appendNumber(s, n.extra);
    return line(sno, s);
  }
  if (w == "sysclock") {
    const DateTime c = t.clock();
    // The fields have no zero padding, so a month of 1 appears as "1", not "01".
    std::string s = "sysclock,";
    appendNumber(s, c.year);
    s += '-';
    appendNumber(s, c.month);
    s += '-';
    appendNumber(s, c.day);
    s += ' ';
    appendNumber(s, c.hour);
    s += ':';
    appendNumber(s, c.minute);
    s += ':';
    appendNumber(s, c.second);
    return line(sno, s);
  }
  if (w == "syscount") {
    std::string s = "syscount,";
    appendNumber(s, t.persons().size());
    s += ',';
    appendNumber(s, t.templateCount());
    s += ',';
    appendNumber(s, t.recordCount());
    return line(sno, s);
  }
  if (w == "netsetip" || w == "netsetmask" || w == "netsetdra" || w == "netsetser") {
    // Each of the four octets must lie in 0..255. Only the chosen field of the current settings is
    // replaced.
    const auto v = numbers(r, 4, 0, 255);
    if (!v) return refused;
    NetSettings n = t.net();
    auto& field = w == "netsetip" ? n.ip : w == "netsetmask" ? n.mask : w == "netsetdra" ? n.gateway : n.server;
    for (std::size_t i = 0; i < 4; ++i) field[i] = static_cast<std::uint8_t>((*v)[i]);
    t.setNet(n);
    return ok;
  }
  if (w == "netsetmac") {
    const auto v = numbers(r, 6, 0, 255);
    if (!v) return refused;
    NetSettings n = t.net();
    for (std::size_t i = 0; i < 6; ++i) n.mac[i] = static_cast<std::uint8_t>((*v)[i]);
    t.setNet(n);
    return ok;
  }
  if (w == "setdate") {
    // The range check here is loose; setDate decides whether the date is valid, and its false is
    // answered with err.
    const auto v = numbers(r, 3, 0, 65535);
    if (!v || !t.setDate(static_cast<int>((*v)[0]), static_cast<int>((*v)[1]), static_cast<int>((*v)[2])))
      return refused;
    return ok;
  }
  if (w == "settime") {
    const auto v = numbers(r, 3, 0, 255);
    if (!v || !t.setTime(static_cast<int>((*v)[0]), static_cast<int>((*v)[1]), static_cast<int>((*v)[2])))
      return refused;
    return ok;
  }
  if (isOptionWord(w)) {
    const auto v = numbers(r, 1, INT32_MIN, INT32_MAX);
    if (!v) return refused;
    t.setOption(w, static_cast<int>((*v)[0]));
    return ok;
  }
  if (w == "sysclr") {
    t.reset();
    return ok;
  }
  // The arguments are the id first, three numbers last, and the name in between, rejoined with
  // commas. So {"7","Doe","Jane","1","2","3"} gives the name "Doe,Jane". At least five arguments
  // guarantee one name piece.
  if (w == "ygmod") {
    const std::size_t n = r.args.size();
    if (n < 5) return refused;
    const auto id = parseNumber(r.args[0]);
    const auto v1 = parseNumber(r.args[n - 3]);
    const auto v2 = parseNumber(r.args[n - 2]);
    const auto v3 = parseNumber(r.args[n - 1]);
    if (!id || !v1 || !v2 || !v3) return refused;
    Person p;
    p.id = static_cast<std::int32_t>(*id);
    for (std::size_t i = 1; i + 3 < n; ++i) {
      if (i > 1) p.name += ',';
      p.name += r.args[i];
    }
    p.value1 = static_cast<std::int32_t>(*v1);
    p.value2 = static_cast<std::uint32_t>(*v2);
    p.value3 = static_cast<std::int32_t>(*v3);
    // value4 and value5 are not in the request, so an existing person keeps them and a new one
    // gets the Person defaults.
    if (const auto old = t.person(p.id)) {
      p.value4 = old->value4;
      p.value5 = old->value5;
    }
    // A result of 1 is answered as an addition and 2 as a change; anything else is answered as
    // full.
    switch (t.putPerson(p)) {
      case 1: return line(sno, "ygadd,ok");
      case 2: return line(sno, "ygchg,ok");
      default: return line(sno, "ygadd,err,full");
    }
  }
  if (w == "ygdel") {
    // The id may be written as unsigned and is narrowed to int32, so 4294967295 deletes person -1.
    const auto v = numbers(r, 1, INT32_MIN, UINT32_MAX);
    if (!v) return refused;
    return t.deletePerson(static_cast<std::int32_t>((*v)[0])) ? ok : line(sno, "ygdel,err,none");
  }
  if (w == "ygeraseall") {
    t.eraseAllPersons();
    return ok;
  }
  if (w == "gettemplet" || w == "sendtemplet") {
    const auto v = numbers(r, 2, INT32_MIN, INT32_MAX);
    if (!v) return refused;
    const auto person = static_cast<std::int32_t>((*v)[0]);
    const auto finger = static_cast<int>((*v)[1]);
    if (w == "sendtemplet") {
      if (!t.person(person)) return line(sno, "sendtemplet,err,none");
      // Arms the upload: the next non-'(' bytes within kTemplateWait become this person's and
      // finger's frames. The terminal is looked up again because the pending entry needs a
      // shared_ptr, which the reference `t` cannot give.
      pendingTemplate_ = PendingTemplate{addressee(t.sno()), person, finger, sno, now + kTemplateWait};
      return line(sno, "sendtemplet,ready");
    }
    auto frames = t.templateFrames(person, finger);
    if (!frames) return line(sno, "gettemplet,err,none");
    // Under BadChecksum, frames that unframe are framed again with frameTemplate(raw, 1); frames
    // that do not unframe are sent as stored.
    if (options.malformation == Malformation::BadChecksum)
      if (const auto raw = unframeTemplate(*frames)) *frames = frameTemplate(*raw, 1);
    // The frames follow the start line at once, with no "\r\n" after its closing bracket.
    return lineStart(sno) + "gettemplet,start)" + *frames;
  }
  if (w == "kqclr") {
    t.clearRecords();
    return ok;
  }
  if (w == "kqback") {
    const auto v = numbers(r, 1, INT32_MIN, INT32_MAX);
    if (!v) return refused;
    t.recallRecords(static_cast<int>((*v)[0]));
    return ok;
  }
  return refused;
}

Outgoing Responder::personList(TerminalState& t, std::uint32_t sno, const SimOptions& options) const {
  const std::string start = lineStart(sno);
  // `start` is captured by value because the list's `more` closure outlives this call. value2 is
  // printed as int32, so 4294967295 appears as -1.
  return listReply(start, "yg", t.persons(), options, [start](std::string& s, const Person& p) {
    s += start;
    s += "yg,";
    appendNumber(s, p.id);
    s += ',';
    s += p.name;
    for (std::int32_t v : {p.value1, static_cast<std::int32_t>(p.value2), p.value3, p.value4, p.value5}) {
      s += ',';
      appendNumber(s, v);
    }
    s += ")\r\n";
  });
}

Outgoing Responder::recordList(TerminalState& t, std::uint32_t sno, const SimOptions& options) const {
  const std::string start = lineStart(sno);
  // Each record line has the same form as realtimeLine.
  return listReply(start, "kq", t.records(), options, [start](std::string& s, const ClockingRecord& c) {
    s += start;
    s += "kq,";
    appendNumber(s, c.personId);
    s += ',';
    s += c.time;
    s += ',';
    appendNumber(s, c.value);
    s += ")\r\n";
  });
}

std::optional<Outgoing> Responder::takeTemplateData(const SimOptions& options,
                                                    std::vector<std::string>& log) {
  // A copy is taken because pendingTemplate_ is reset before its fields are used.
  PendingTemplate pending = *pendingTemplate_;
  std::size_t length = 0;
  bool valid = false;
  // A frame pair is awaited while the buffer is shorter than kLongestTemplate. Past that,
  // everything buffered is taken and checked as it is.
  if (buffer_.front() == kFrameEnd) {
    length = framePairLength(buffer_);
    if (length == 0 && buffer_.size() < kLongestTemplate) return std::nullopt;
    if (length == 0) length = buffer_.size();
    valid = unframeTemplate(std::string_view(buffer_).substr(0, length)).has_value();
  } else {
    length = buffer_.size();  // not a template at all: whatever came is refused
  }
  const std::string data = buffer_.substr(0, length);
  buffer_.erase(0, length);
  pendingTemplate_.reset();
  // The binary data is logged only as its byte count, and this entry is also the text passed to
  // the rewrite hook.
  log.push_back("<template " + std::to_string(length) + " bytes>");
  // Silent mode still consumes the data and disarms the upload; onInput drops the empty reply.
  if (options.silent) return Outgoing{};

  std::string bytes;
  // Data is stored only when it unframes and refuseTemplates is off.
  if (valid && !options.refuseTemplates) {
    pending.terminal->setTemplateFrames(pending.personId, pending.finger, data);
    bytes = line(pending.replySno, "sendtemplet,ok");
  } else {
    bytes = line(pending.replySno, "sendtemplet,err,err");
  }
  // These malformations are repeated here because this reply bypasses answer. The bytes are never
  // empty, so resize(1) keeps the "(".
  if (options.malformation == Malformation::ClosingBracket) replaceAll(bytes, ")\r\n", "]\r\n");
  if (options.malformation == Malformation::OneByte) bytes.resize(1);
  if (options.malformation == Malformation::WrongWord) replaceAll(bytes, ",ok)\r\n", ",err)\r\n");
  if (options.rewriteReply) bytes = options.rewriteReply(log.back(), std::move(bytes));
  return Outgoing{std::move(bytes), options.replyDelayMs, false};
}

std::optional<Outgoing> Responder::takeModemInput(const SimOptions& options,
                                                  std::vector<std::string>& log, bool& incomplete) {
  const std::string_view b = buffer_;
  // "+" or "++" may still grow into "+++", and a lone "A" into an AT command, so these wait for
  // more bytes.
  incomplete = (b.size() < 3 && std::string_view("+++").starts_with(b)) || b == "A";
  if (b.front() == kFrameEnd) {  // a handshake frame: acknowledged with six bytes
    const std::size_t end = b.find(kFrameEnd, 1);
    if (end == std::string_view::npos) {
      incomplete = true;
      return std::nullopt;
    }
    // With nothing between the two delimiters, the type byte is taken as '\0'.
    const char type = end > 1 ? b[1] : '\0';
    log.emplace_back(b.substr(0, end + 1));
    buffer_.erase(0, end + 1);
    // The acknowledgement echoes the type byte: kFrameEnd, type, two zero bytes, type, kFrameEnd.
    const std::string ack{kFrameEnd, type, '\0', '\0', type, kFrameEnd};
    return Outgoing{ack, options.replyDelayMs, false};
  }
  if (b.starts_with("+++")) {
    log.emplace_back("+++");
    buffer_.erase(0, 3);
    // The escape is answered at once, ignoring replyDelayMs.
    return Outgoing{"\r\nOK\r\n", 0, false};
  }
  if (b.starts_with("AT")) {
    const std::size_t end = b.find('\r');
    if (end == std::string_view::npos) {
      incomplete = true;
      return std::nullopt;
    }
    const std::string command(b.substr(0, end + 1));
    buffer_.erase(0, end + 1);
    log.push_back(command);
    // "ATD5\r" (5 bytes) counts as a dial, but "ATD\r" (4 bytes) gets a plain OK. With an empty
    // modemAnswer a dial gets no reply at all.
    if (command.starts_with("ATD") && command.size() > 4) {
      if (options.modemAnswer.empty()) return Outgoing{};
      return Outgoing{"\r\n" + options.modemAnswer + "\r\n", options.modemDialMs, false};
    }
    return Outgoing{"\r\nOK\r\n", 0, false};
  }
  // Anything else is not modem input, and the caller goes on to look for '('.
  return std::nullopt;
}

}  // namespace termsim
