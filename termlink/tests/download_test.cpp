// Multi-part list downloads against the simulator: blocking and in the background, over TCP and
// the serial line, complete, broken and bigger than the terminals' old limits.
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "api/caller_blocks.h"
#include "protocol/download.h"
#include "protocol/exchange.h"
#include "protocol/list_format.h"
#include "protocol/reply_tests.h"
#include "terminal_simulator.h"
#include "termlink.h"
#include "test_support.h"

namespace termlink {
namespace {

using namespace termlink::testing;
using termsim::PtyEndpoint;
using termsim::SimOptions;
using termsim::TcpEndpoint;
using termsim::TerminalState;

// Builds n persons numbered from 1. Every seventh one (IDs 7, 14, ...) gets an empty name, and one
// field holds 4000000000, which is above the int32 range. The last field is twice the ID, so
// person 40 carries 80.
std::vector<termsim::Person> somePersons(int n) {
  std::vector<termsim::Person> out;
  for (int i = 1; i <= n; ++i)
    out.push_back({i, i % 7 == 0 ? "" : "Person " + std::to_string(i), i, 4000000000u, 3, 4, i * 2});
  return out;
}

// Holds what a poll loop saw: the result of the last downloadProgress call (-1 until the first
// call), the last reported total, how many calls were made, and every person in the order the
// slices arrived.
struct Slices {
  int result = -1;
  std::int32_t total = 0;
  int calls = 0;
  std::vector<PersonInfo> persons;
};

// Polls a background person download until it ends, keeping every slice (each one freed).
Slices pollPersons(CKT_DownloadHandle handle) {
  Slices out;
  // The deadline bounds the loop, so a download stuck at result 2 cannot hang the test. After 20 s
  // the last result, still 2, is returned and the test's expectations fail instead.
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  do {
    std::int32_t total = 0, count = 0;
    void* array = nullptr;
    // The tests read result 2 as still running, 1 as complete and 0 as failed or a refused handle.
    // Each call may or may not hand over a new slice.
    out.result = downloadProgress(handle, &total, &count, &array);
    ++out.calls;
    out.total = total;
    // A call with no new records leaves array null. A slice is copied into out.persons before it
    // is freed, because the memory is released right after with CKT_FreeMemory.
    if (array != nullptr) {
      const auto* p = static_cast<PersonInfo*>(array);
      out.persons.insert(out.persons.end(), p, p + count);
      CKT_FreeMemory(array);
    }
    // The loop sleeps only while the download is running, so no pause follows the final call.
    if (out.result == 2) std::this_thread::sleep_for(5ms);
  } while (out.result == 2 && std::chrono::steady_clock::now() < deadline);
  return out;
}

class Downloads : public ::testing::Test {
 protected:
  // The library is reset before the simulator endpoints are destroyed, then both endpoints are
  // dropped, so each test starts with no transport.
  void TearDown() override {
    resetLibrary();
    net.reset();
    line.reset();
  }
  void overTcp(SimOptions options = {}) {
    const std::uint16_t port = useOwnTcpPort();
    // The network daemon is started before the simulator endpoint is made on the chosen port. The
    // wait then lasts up to 3 s, until the library lists exactly one connection.
    ASSERT_EQ(CKT_NetDaemon(), 1);
    net = std::make_unique<TcpEndpoint>(terminal, port, options);
    ASSERT_TRUE(waitUntil([] { return connections().size() == 1; }, 3s));
  }
  void overSerial(SimOptions options = {}) {
    line = std::make_unique<PtyEndpoint>(terminal, options);
    ::setenv("TERMLINK_COM2", line->devicePath().c_str(), 1);
    ASSERT_EQ(CKT_RegisterSno(kSno, 2), 1);
  }
  bool blockingPersons(std::int32_t& count, std::vector<PersonInfo>& persons) {
    std::string text;
    // This is the blocking path. It sends the person-list request for kSno and reads until the
    // list's end marker. If that fails, it returns false and leaves count and persons untouched.
    if (!downloadAll(kSno, formatText(personList().request, sno(kSno)), personList().endMarker, text))
      return false;
    void* array = nullptr;
    // Any array that comes back is copied and freed, whether or not the parse succeeded. The parse
    // result alone decides what this method returns.
    const bool ok = parseWholeList(text, kSno, personList(), callerBlocks(), &count, &array);
    if (array != nullptr) {
      const auto* p = static_cast<PersonInfo*>(array);
      persons.assign(p, p + count);
      CKT_FreeMemory(array);
    }
    return ok;
  }

  static constexpr std::int32_t kSno = 4242;
  std::shared_ptr<TerminalState> terminal = std::make_shared<TerminalState>(kSno);
  std::unique_ptr<TcpEndpoint> net;
  std::unique_ptr<PtyEndpoint> line;
};

TEST_F(Downloads, BlockingPersonListOverTcpAndSerial) {
  terminal->setPersons(somePersons(40));
  // Both transports run against the same terminal state. resetLibrary at the end of each pass
  // drops the TCP setup before the serial one is made.
  for (bool tcp : {true, false}) {
    SCOPED_TRACE(tcp ? "tcp" : "serial");
    if (tcp) overTcp(); else overSerial();
    std::int32_t count = 0;
    std::vector<PersonInfo> persons;
    ASSERT_TRUE(blockingPersons(count, persons));
    ASSERT_EQ(count, 40);
    EXPECT_EQ(persons[0].PersonID, 1);
    EXPECT_STREQ(persons[0].Name, "Person 1");
    // Casting back to uint32 shows that a value above INT32_MAX arrives as the same 32-bit
    // pattern.
    EXPECT_EQ(static_cast<std::uint32_t>(persons[0].Value2), 4000000000u);
    // persons[6] is person 7, the first one given an empty name.
    EXPECT_STREQ(persons[6].Name, "");
    EXPECT_EQ(persons[39].Value5, 80);
    resetLibrary();
  }
}

TEST_F(Downloads, BlockingListBiggerThanTheOldBuffersArrivesWhole) {
  terminal->fillRecords(70000);  // about 3.2 MB of text: over 2,500,000 bytes
  overTcp();
  std::string text;
  // The clocking list is requested with a literal text, and the reply is read up to the literal
  // end marker rather than through clockingList().
  ASSERT_TRUE(downloadAll(kSno, formatText("(%u,kqdata)", sno(kSno)), "kqdataend)\r\n", text));
  EXPECT_GT(text.size(), 2500000u);
  std::int32_t count = 0;
  void* array = nullptr;
  ASSERT_TRUE(parseWholeList(text, kSno, clockingList(), callerBlocks(), &count, &array));
  EXPECT_EQ(count, 70000);
  // Index 69999 is the last of the 70000 records. Matching its time with the simulator's last
  // record shows that nothing was cut off at the end.
  const auto* last = static_cast<ClockingRecord*>(array) + 69999;
  EXPECT_EQ(std::string(last->Time), terminal->records().back().time);
  CKT_FreeMemory(array);
}

TEST_F(Downloads, BlockingListInTwoPiecesOnTheSerialLine) {
  terminal->setPersons(somePersons(5));
  SimOptions split;
  // The reply arrives in two pieces with a gap between them, so the blocking read must go on past
  // a quiet spell until the end marker appears.
  split.splitReplies = true;
  split.splitPauseMs = 200;  // more than the 150 ms of quiet that ends a read
  overSerial(split);
  std::int32_t count = 0;
  std::vector<PersonInfo> persons;
  ASSERT_TRUE(blockingPersons(count, persons));
  EXPECT_EQ(count, 5);
}

TEST_F(Downloads, ConnectionDroppedInMidListFails) {
  terminal->setPersons(somePersons(50));
  SimOptions drop;
  // The simulator closes the connection after 3 of the 50 records.
  drop.dropAfterRecords = 3;
  overTcp(drop);
  std::int32_t count = 0;
  std::vector<PersonInfo> persons;
  EXPECT_FALSE(blockingPersons(count, persons));
  // The failed download also leaves the library with no registered connection.
  EXPECT_TRUE(connections().empty());
}

TEST_F(Downloads, BackgroundSlicesAddUpToTheWholeList) {
  terminal->setPersons(somePersons(3000));
  overTcp();
  // startDownload returns at once, and pollPersons then gathers the slices until the download
  // ends.
  CKT_DownloadHandle handle = startDownload(kSno, personList(), callerBlocks());
  ASSERT_NE(handle, nullptr);
  const Slices s = pollPersons(handle);
  EXPECT_EQ(s.result, 1);
  EXPECT_EQ(s.total, 3000);
  ASSERT_EQ(s.persons.size(), 3000u);
  // Checking every ID in order shows that no record is lost or repeated where slices meet.
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(s.persons[static_cast<std::size_t>(i)].PersonID, i + 1);
}

TEST_F(Downloads, BackgroundListOnAPacedSerialLineShowsProgress) {
  terminal->setPersons(somePersons(12));
  SimOptions paced;
  paced.baud = 9600;
  overSerial(paced);
  CKT_DownloadHandle handle = startDownload(kSno, personList(), callerBlocks());
  ASSERT_NE(handle, nullptr);
  const Slices s = pollPersons(handle);
  EXPECT_EQ(s.result, 1);
  EXPECT_EQ(s.persons.size(), 12u);
  // A 9600-baud line delivers the 12 records slowly, so the poll loop must run more than three
  // times before the download completes.
  EXPECT_GT(s.calls, 3) << "records come in slices while the line delivers them";
}

// A person list of n persons whose names have `nameLength` bytes, as a terminal sends it.
std::string personListText(std::int32_t serial, int n, int nameLength) {
  std::string text = formatText("(%u,ygdata,%d)\r\n", sno(serial), n);
  for (int i = 1; i <= n; ++i)
    text += formatText("(%u,yg,%d,%s,1,2,3,4,5)\r\n", sno(serial), i,
                       std::string(static_cast<std::size_t>(nameLength), 'n').c_str());
  return text + formatText("(%u,ygdataend)\r\n", sno(serial));
}

TEST_F(Downloads, BackgroundListWhoseLastPieceIsShortStillCompletes) {
  // On the serial line a background download reads pieces of 200 bytes; pick a list whose last
  // piece is shorter than the 12 bytes of the end marker.
  std::string list;
  int persons = 0;
  // This searches for the first person count and name length whose text leaves a remainder of 1 to
  // 11 bytes. For example, with 200-byte pieces a 405-byte text ends in a 5-byte piece, too short
  // to hold the whole end marker.
  for (int n = 2; n < 30 && list.empty(); ++n)
    for (int length = 1; length <= 15 && list.empty(); ++length)
      if (const std::string text = personListText(kSno, n, length);
          text.size() % kSerialPieceBytes > 0 && text.size() % kSerialPieceBytes < 12) {
        list = text;
        persons = n;
      }
  ASSERT_FALSE(list.empty());
  SimOptions options;
  // Only the reply to a request ending in ",ygdata)" is swapped for the chosen text. Every other
  // reply passes unchanged.
  options.rewriteReply = [list](std::string_view request, std::string reply) {
    return request.ends_with(",ygdata)") ? list : reply;
  };
  overSerial(options);
  const Slices s = pollPersons(startDownload(kSno, personList(), callerBlocks()));
  EXPECT_EQ(s.result, 1);
  EXPECT_EQ(s.persons.size(), static_cast<std::size_t>(persons));
}

TEST_F(Downloads, HandleIsRefusedOnceTheDownloadHasEnded) {
  terminal->setPersons(somePersons(3));
  overTcp();
  CKT_DownloadHandle handle = startDownload(kSno, personList(), callerBlocks());
  ASSERT_EQ(pollPersons(handle).result, 1);
  std::int32_t total = 7, count = 7;
  // The outputs are preset to values no call would produce, so the test sees that a refused call
  // clears array to null.
  void* array = reinterpret_cast<void*>(1);
  EXPECT_EQ(downloadProgress(handle, &total, &count, &array), 0) << "a stale handle";
  EXPECT_EQ(array, nullptr);
  // An address that startDownload never returned is refused in the same way as a stale handle.
  EXPECT_EQ(downloadProgress(reinterpret_cast<CKT_DownloadHandle>(0x5a5a5a), &total, &count, &array),
            0)
      << "an unknown handle";
}

TEST_F(Downloads, BackgroundDownloadOfAnEmptyTerminalCompletesAtOnce) {
  overTcp();
  const Slices s = pollPersons(startDownload(kSno, personList(), callerBlocks()));
  EXPECT_EQ(s.result, 1);
  // An empty terminal reports a total of 0 and hands over no slice.
  EXPECT_EQ(s.total, 0);
  EXPECT_TRUE(s.persons.empty());
}

TEST_F(Downloads, BackgroundDownloadFailsOnBrokenLists) {
  struct Case {
    const char* why;
    SimOptions options;
  };
  // There are three faults: the connection drops after 10 records, the end line is missing, or the
  // replies carry serial number 9999 instead of kSno.
  SimOptions drop, noEnd, other;
  drop.dropAfterRecords = 10;
  noEnd.malformation = termsim::Malformation::MissingEndLine;
  other.replySno = 9999;
  for (const auto& c : {Case{"dropped connection", drop}, Case{"no end line", noEnd},
                        Case{"another serial number", other}}) {
    SCOPED_TRACE(c.why);
    terminal->setPersons(somePersons(200));
    CKT_SetRespTimeouts(200, 3000);
    overSerial(c.options);
    const Slices s = pollPersons(startDownload(kSno, personList(), callerBlocks()));
    EXPECT_EQ(s.result, 0);
    resetLibrary();
    // This pass's pseudo-terminal is destroyed, so the next overSerial makes a fresh one with the
    // next case's options.
    line.reset();
  }
}

TEST_F(Downloads, DownloadsHoldOffOtherCommandsUntilTheyEnd) {
  terminal->setPersons(somePersons(20));
  SimOptions paced;
  paced.baud = 9600;
  overSerial(paced);
  CKT_DownloadHandle handle = startDownload(kSno, personList(), callerBlocks());
  // This gives the background download 50 ms to get under way on the slow line before the command
  // is sent.
  std::this_thread::sleep_for(50ms);
  ReplyArea reply(200);
  // While the list is still arriving, the command must receive exactly its own reply and no list
  // data. Afterwards the download must still deliver all 20 persons.
  ASSERT_TRUE(exchange(kSno, formatText("(%u,setdoor,1)", sno(kSno)), reply, 400));
  EXPECT_EQ(reply.text(), formatText("(%u,setdoor,ok)\r\n", sno(kSno)))
      << "the command waited for the whole list instead of reading part of it";
  EXPECT_EQ(pollPersons(handle).persons.size(), 20u);
}

}  // namespace
}  // namespace termlink
