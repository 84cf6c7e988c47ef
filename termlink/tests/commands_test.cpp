// The command exports against the simulator: settings, persons, templates, clocking records and
// realtime collection, with the refusals and faults a real terminal produces.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "protocol/template_frame.h"
#include "terminal_simulator.h"
#include "termlink.h"
#include "test_support.h"

namespace termlink {
namespace {

using namespace termlink::testing;
using termsim::Malformation;
using termsim::PtyEndpoint;
using termsim::SimOptions;
using termsim::TcpEndpoint;
using termsim::TerminalState;

// The serial number every Commands test registers and addresses.
constexpr std::int32_t S = 8;

// An exact match against the endpoint's full request log.
bool saw(const termsim::Endpoint& endpoint, const std::string& request) {
  const auto all = endpoint.requests();
  return std::find(all.begin(), all.end(), request) != all.end();
}

// A raw template holding the bytes that framing must escape.
std::string rawTemplate(std::size_t n) {
  std::string raw(n, '\0');
  // Each byte is i * 37 + 11 modulo 256. Two positions are then overwritten so the bytes framing
  // escapes are present whatever n is.
  for (std::size_t i = 0; i < n; ++i) raw[i] = static_cast<char>((i * 37 + 11) & 0xFF);
  raw[3] = '\xC0';
  raw[n - 2] = '\xDB';
  return raw;
}

void writeFile(const std::string& name, const std::string& data) {
  std::ofstream(name, std::ios::binary) << data;
}

// A terminal with serial number 8 on COM3.
class Commands : public ::testing::Test {
 protected:
  // The library finds COM3 through TERMLINK_COM3, so port 3 opens the simulator's pseudo-terminal
  // device.
  void SetUp() override {
    ::setenv("TERMLINK_COM3", line.devicePath().c_str(), 1);
    // Serial 8 must be registered on port 3 before any call can address S.
    ASSERT_EQ(CKT_RegisterSno(S, 3), 1);
    CKT_SetRespTimeouts(300, 3000);  // faults here are wrong replies, not silence
  }
  // resetLibrary returns the library to its starting state, so registrations and daemons do not
  // carry over into the next test.
  void TearDown() override { resetLibrary(); }
  // The change is applied to default options, so anything set by an earlier call is cleared.
  void withOptions(void (*change)(SimOptions&)) {
    SimOptions o;
    change(o);
    line.setOptions(o);
  }
  // The terminal answers the list request ending in `command` (",ygdata)", ",kqdata)") with `list`.
  void answerListWith(const char* command, const std::string& list) {
    SimOptions o;
    // Every other request keeps its normal reply. command and list are captured by value so they
    // outlive this call.
    o.rewriteReply = [command, list](std::string_view request, std::string reply) {
      return request.ends_with(command) ? list : reply;
    };
    line.setOptions(o);
  }

  ScratchDir scratch;
  std::shared_ptr<TerminalState> terminal = std::make_shared<TerminalState>(S);
  // The simulator serves terminal on a pseudo-terminal, and the requests it saw are read back
  // through line.
  PtyEndpoint line{terminal};
};

// ---- Settings ----------------------------------------------------------------------------------

TEST_F(Commands, SetDeviceDateSendsTheLowSixteenBitsOfTheYear) {
  EXPECT_EQ(CKT_SetDeviceDate(S, 2009, 6, 3), 1);
  EXPECT_TRUE(saw(line, "(8,setdate,2009,6,3)"));
  line.clearRequests();
  // 65536 + 2009 keeps 2009 in its low sixteen bits and 6 + 256 keeps 6 in its low eight, so the
  // same request goes out as before.
  EXPECT_EQ(CKT_SetDeviceDate(S, 65536 + 2009, 6 + 256, 3), 1);
  EXPECT_TRUE(saw(line, "(8,setdate,2009,6,3)"));
  EXPECT_EQ(CKT_SetDeviceTime(S, 9, 20, 52), 1);
  // The accepted date and time both reach the terminal's clock.
  EXPECT_EQ(terminal->clock(), (termsim::DateTime{2009, 6, 3, 9, 20, 52}));
}

TEST_F(Commands, ClockReplyIsReadAndOneWithABracketIsRefused) {
  terminal->setClock({2009, 6, 3, 9, 20, 52});
  DeviceClock clock{};
  ASSERT_EQ(CKT_GetDeviceClock(S, &clock), 1);
  EXPECT_EQ(clock.Sno, S);
  EXPECT_EQ(clock.Year, 2009);
  EXPECT_EQ(clock.Month, 6);
  EXPECT_EQ(clock.Day, 3);
  EXPECT_EQ(clock.Hour, 9);
  EXPECT_EQ(clock.Minute, 20);
  EXPECT_EQ(clock.Second, 52);
  EXPECT_EQ(clock.Reserved, 0);

  withOptions([](SimOptions& o) { o.malformation = Malformation::ClosingBracket; });
  // The bracket-closed reply is refused with 0. The serial number is still filled in and the Year
  // preset to 1999 is cleared to 0.
  DeviceClock refused{};
  refused.Year = 1999;
  EXPECT_EQ(CKT_GetDeviceClock(S, &refused), 0);
  EXPECT_EQ(refused.Sno, S) << "the serial number is stored all the same";
  EXPECT_EQ(refused.Year, 0);
}

TEST_F(Commands, NetInfoIsReadAndFiveMacNumbersAreRefused) {
  NetInfo info{};
  ASSERT_EQ(CKT_GetDeviceNetInfo(S, &info), 1);
  const termsim::NetSettings net = terminal->net();
  EXPECT_EQ(info.Sno, S);
  // Each address is compared byte by byte with what the terminal holds.
  EXPECT_TRUE(std::equal(net.ip.begin(), net.ip.end(), info.IPAddr));
  EXPECT_TRUE(std::equal(net.mask.begin(), net.mask.end(), info.Mask));
  EXPECT_TRUE(std::equal(net.gateway.begin(), net.gateway.end(), info.Gateway));
  EXPECT_TRUE(std::equal(net.server.begin(), net.server.end(), info.ServerIPAddr));
  EXPECT_TRUE(std::equal(net.mac.begin(), net.mac.end(), info.MAC));
  EXPECT_EQ(info.Extra, net.extra);

  withOptions([](SimOptions& o) { o.malformation = Malformation::FiveMacNumbers; });
  EXPECT_EQ(CKT_GetDeviceNetInfo(S, &info), 0);
}

TEST_F(Commands, CountsNeedTheRequestedSerialNumberAndDeviceInfoTakesAny) {
  int32_t a = -1, b = -1, c = -1;
  EXPECT_EQ(CKT_GetCounts(S, &a, &b, &c), 1);
  DeviceInfo info{};
  ASSERT_EQ(CKT_GetDeviceInfo(S, &info), 1);
  EXPECT_EQ(info.MajorVersion, 3);
  EXPECT_EQ(info.MinorVersion, 12);

  // With replies carrying serial 99, the counts are refused and their outputs are left alone.
  // Device info is still accepted and reports 99.
  withOptions([](SimOptions& o) { o.replySno = 99; });
  a = b = c = -7;
  EXPECT_EQ(CKT_GetCounts(S, &a, &b, &c), 0);
  EXPECT_EQ(a, -7) << "nothing stored";
  EXPECT_EQ(CKT_GetDeviceInfo(S, &info), 1);
  EXPECT_EQ(info.Sno, 99);
}

TEST_F(Commands, SettersSendTheirLinesAndNeedTheExactOk) {
  const uint8_t ip[4] = {10, 0, 0, 7};
  const uint8_t mac[6] = {1, 2, 3, 4, 5, 250};
  struct Case {
    const char* request;
    int32_t (*call)(const uint8_t*, const uint8_t*);
  };
  const Case cases[] = {
      {"(8,netsetip,10,0,0,7)", [](const uint8_t* a, const uint8_t*) { return CKT_SetDeviceIPAddr(S, a); }},
      {"(8,netsetmask,10,0,0,7)", [](const uint8_t* a, const uint8_t*) { return CKT_SetDeviceMask(S, a); }},
      {"(8,netsetdra,10,0,0,7)", [](const uint8_t* a, const uint8_t*) { return CKT_SetDeviceGateway(S, a); }},
      {"(8,netsetser,10,0,0,7)", [](const uint8_t* a, const uint8_t*) { return CKT_SetDeviceServerIPAddr(S, a); }},
      {"(8,netsetmac,1,2,3,4,5,250)", [](const uint8_t*, const uint8_t* m) { return CKT_SetDeviceMAC(S, m); }},
      {"(8,setregdef,3)", [](const uint8_t*, const uint8_t*) { return CKT_SetDefaultAuth(S, 3); }},
      {"(8,setdoor,-1)", [](const uint8_t*, const uint8_t*) { return CKT_SetDoor(S, -1); }},
      {"(8,setvol,5)", [](const uint8_t*, const uint8_t*) { return CKT_SetSpeakerVolume(S, 5); }},
      {"(8,menups,1234)", [](const uint8_t*, const uint8_t*) { return CKT_SetDeviceAdminPassword(S, 1234); }},
      {"(8,setwg,26)", [](const uint8_t*, const uint8_t*) { return CKT_SetWG(S, 26); }},
      {"(8,setnosearch,1)", [](const uint8_t*, const uint8_t*) { return CKT_SetNoSearch(S, 1); }},
      {"(8,setreal,1)", [](const uint8_t*, const uint8_t*) { return CKT_SetRealtimeMode(S, 1); }},
      {"(8,kqclr)", [](const uint8_t*, const uint8_t*) { return CKT_ClearClockingRecord(S); }},
      {"(8,kqback,4)", [](const uint8_t*, const uint8_t*) { return CKT_RecallClockingRecord(S, 4); }},
      {"(8,sysclr)", [](const uint8_t*, const uint8_t*) { return CKT_ResetDevice(S); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    // Each case starts from default options and an empty log, so saw finds only this call's
    // request.
    line.setOptions({});
    line.clearRequests();
    EXPECT_EQ(c.call(ip, mac), 1);
    EXPECT_TRUE(saw(line, c.request));
    // The same call answered with a word other than ok must return 0.
    withOptions([](SimOptions& o) { o.malformation = Malformation::WrongWord; });
    EXPECT_EQ(c.call(ip, mac), 0) << "a reply other than ok";
  }
  // The address set by netsetip is still there after all the later cases.
  EXPECT_EQ(terminal->net().ip, (std::array<std::uint8_t, 4>{10, 0, 0, 7}));
  EXPECT_EQ(terminal->option("setwg"), 0) << "the factory reset came last";
}

TEST_F(Commands, UnknownSerialNumberGivesZeroWithoutTraffic) {
  line.clearRequests();
  DeviceClock clock{};
  EXPECT_EQ(CKT_GetDeviceClock(12345, &clock), 0);
  EXPECT_EQ(CKT_SetDoor(12345, 1), 0);
  EXPECT_EQ(CKT_SetDeviceIPAddr(S, nullptr), 0) << "a null address is refused";
  // The wait gives any stray request time to reach the simulator's log before the log is checked.
  std::this_thread::sleep_for(50ms);
  EXPECT_TRUE(line.requests().empty());
  // Freeing a null pointer is accepted and returns 1.
  EXPECT_EQ(CKT_FreeMemory(nullptr), 1);
}

// ---- Persons -----------------------------------------------------------------------------------

TEST_F(Commands, PersonsAreAddedChangedListedAndDeleted) {
  PersonInfo p{};
  p.PersonID = 17;
  std::strcpy(p.Name, "Anna Li");
  p.Value1 = 1;
  p.Value2 = -2;  // sent unsigned
  p.Value3 = 3;
  EXPECT_EQ(CKT_ModifyPersonInfo(S, &p), 1);
  // -2 goes out as 4294967294, its unsigned 32-bit form, and comes back as -2 in the listing.
  EXPECT_TRUE(saw(line, "(8,ygmod,17,Anna Li,1,4294967294,3)"));
  // The second call finds the person already stored and returns 2 for a change.
  EXPECT_EQ(CKT_ModifyPersonInfo(S, &p), 2);

  int32_t count = -1;
  PersonInfo* list = nullptr;
  ASSERT_EQ(CKT_ListPersonInfo(S, &count, &list), 1);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(list[0].PersonID, 17);
  EXPECT_STREQ(list[0].Name, "Anna Li");
  EXPECT_EQ(list[0].Value2, -2);
  // Lists are allocated by the library and released with CKT_FreeMemory.
  CKT_FreeMemory(list);

  EXPECT_EQ(CKT_DeletePersonInfo(S, 17), 1);
  // A second delete of the same id finds no person and returns -1.
  EXPECT_EQ(CKT_DeletePersonInfo(S, 17), -1);
  ASSERT_EQ(CKT_ListPersonInfo(S, &count, &list), 1);
  EXPECT_EQ(count, 0);
  // An empty list gives count 0 and a null pointer, with nothing to free.
  EXPECT_EQ(list, nullptr);
}

TEST_F(Commands, PersonRefusalsAndTheTailTest) {
  // Capacity 0 makes the add fail as full, which the library returns as -1.
  terminal->setPersonCapacity(0);
  PersonInfo p{};
  p.PersonID = 1;
  EXPECT_EQ(CKT_ModifyPersonInfo(S, &p), -1) << "terminal full";
  terminal->setPersonCapacity(10);
  terminal->setPersons({{1, "Old", 0, 0, 0, 0, 0}});
  // Person 1 exists, so the next call is a change. Its reply carries serial 4711 and is still
  // accepted.
  withOptions([](SimOptions& o) { o.replySno = 4711; });
  EXPECT_EQ(CKT_ModifyPersonInfo(S, &p), 2) << "only the text from the first comma counts";

  line.setOptions({});
  line.clearRequests();
  std::strcpy(p.Name, "Li,Anna");
  EXPECT_EQ(CKT_ModifyPersonInfo(S, &p), 0) << "a comma would shift the values sent";
  // The call is refused before anything is sent.
  EXPECT_TRUE(line.requests().empty());

  EXPECT_EQ(CKT_EraseAllPerson(S), 1);
  EXPECT_TRUE(terminal->persons().empty());
}

TEST_F(Commands, BlockingListsDecideAsTheWholeTextSays) {
  struct Case {
    const char* list;
    int32_t result;
    int32_t count;
  };
  // Results follow the whole reply text. Text after the header line and a wrong serial in the
  // header are tolerated. A wrong serial in the end line, or a header count that differs from the
  // lines listed, returns 0, while count still reports the header's number.
  const Case cases[] = {
      {"(8,ygdata,1)\r\n(8,yg,3,Ann,1,2,3,4,5)\r\n(8,ygdataend)\r\n", 1, 1},
      {"(8,ygdata,1) trailing\r\n(8,yg,3,Ann,1,2,3,4,5)\r\n(8,ygdataend)\r\n", 1, 1},
      {"(9,ygdata,1)\r\n(8,yg,3,Ann,1,2,3,4,5)\r\n(8,ygdataend)\r\n", 1, 1},  // not compared
      {"(8,ygdata,1)\r\n(8,yg,3,Ann,1,2,3,4,5)\r\n(9,ygdataend)\r\n", 0, 1},
      {"(8,ygdata,2)\r\n(8,yg,3,Ann,1,2,3,4,5)\r\n(8,ygdataend)\r\n", 0, 2},
      {"(8,ygdata,0)\r\n(8,ygdataend)\r\n", 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    answerListWith(",ygdata)", c.list);
    int32_t count = -1;
    // A non-null sentinel shows that every failed or empty result resets the pointer to null.
    PersonInfo* persons = reinterpret_cast<PersonInfo*>(1);
    EXPECT_EQ(CKT_ListPersonInfo(S, &count, &persons), c.result);
    EXPECT_EQ(count, c.count);
    if (c.result == 1 && c.count == 1) {
      ASSERT_NE(persons, nullptr);
      EXPECT_EQ(persons[0].PersonID, 3);
      CKT_FreeMemory(persons);
    } else {
      EXPECT_EQ(persons, nullptr);
    }
  }
}

TEST_F(Commands, BackgroundPersonListIsHandedOutSliceBySlice) {
  std::vector<termsim::Person> persons;
  for (int i = 1; i <= 30; ++i) persons.push_back({i, "P" + std::to_string(i), i, 0, 0, 0, 0});
  terminal->setPersons(persons);
  SimOptions paced;
  // At 19200 baud the 30-person list arrives over time, so progress is polled while it is still
  // coming and more than one slice appears.
  paced.baud = 19200;
  line.setOptions(paced);
  CKT_DownloadHandle handle = nullptr;
  ASSERT_EQ(CKT_ListPersonInfoEx(S, &handle), 1);
  std::vector<int32_t> ids;
  int slices = 0, result = 2;
  // 2 means the download is still running. Slices arrive in order, and each is freed once its ids
  // are kept.
  while (result == 2) {
    int32_t total = 0, count = 0;
    PersonInfo* slice = nullptr;
    result = CKT_ListPersonProgress(handle, &total, &count, &slice);
    if (slice != nullptr) {
      ++slices;
      for (int32_t i = 0; i < count; ++i) ids.push_back(slice[i].PersonID);
      CKT_FreeMemory(slice);
    }
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(result, 1);
  ASSERT_EQ(ids.size(), 30u);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(ids[static_cast<std::size_t>(i)], i + 1);
  EXPECT_GT(slices, 1);
  int32_t total = 0, count = 0;
  PersonInfo* slice = nullptr;
  EXPECT_EQ(CKT_ListPersonProgress(handle, &total, &count, &slice), 0) << "the handle is gone";
}

// ---- Templates ---------------------------------------------------------------------------------

TEST_F(Commands, TemplatesTravelEscapedBothWaysAndAreLoggedInHex) {
  const std::string raw = rawTemplate(338);
  terminal->setPersons({{5, "A", 0, 0, 0, 0, 0}, {6, "B", 0, 0, 0, 0, 0}});
  // Person 5 holds a template at index 0, and person 6 has none so it can receive one.
  terminal->setTemplateRaw(5, 0, raw);
  ::mkdir("LOG", 0755);
  // Logging writes into the LOG folder under the working directory, created just before.
  CKT_EnableLog(1);

  uint8_t* block = nullptr;
  int32_t length = 0;
  ASSERT_EQ(CKT_GetFPTemplate(S, 5, 0, &block, &length), 1);
  const std::string framed(reinterpret_cast<char*>(block), static_cast<std::size_t>(length));
  CKT_FreeMemory(block);
  // The block handed out is the framed form. The raw call returns the unframed bytes and their
  // length, 338.
  EXPECT_EQ(framed, frameRawTemplate(raw));
  uint8_t buffer[510];
  ASSERT_EQ(CKT_GetFPRawData(S, 5, 0, buffer), 338);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 338), raw);

  // Putting raw data frames it again, and the terminal stores the same frames that were read.
  EXPECT_EQ(CKT_PutFPRawData(S, 6, 1, reinterpret_cast<const uint8_t*>(raw.data()), 338), 1);
  EXPECT_EQ(terminal->templateFrames(6, 1), frameRawTemplate(raw));
  CKT_EnableLog(0);

  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[64];
  // The log file is named after today's local date: year in four digits, month and day in two.
  std::snprintf(name, sizeof name, "LOG/%4d_%02d_%02d.log", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday);
  EXPECT_NE(readFile(name).find("send():{{{\r\nc0 02 00 00 00 00 00 a9 "), std::string::npos)
      << "a framed template is logged as hexadecimal pairs";
}

TEST_F(Commands, TemplateRefusalsAndFaults) {
  // The sentinels show the outputs are reset to null and 0 when the terminal has no template.
  uint8_t* block = reinterpret_cast<uint8_t*>(1);
  int32_t length = 9;
  EXPECT_EQ(CKT_GetFPTemplate(S, 5, 0, &block, &length), -1) << "none on the terminal";
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(length, 0);

  terminal->setTemplateRaw(5, 0, rawTemplate(256));
  // A template reply spoiled this way is refused with 0.
  withOptions([](SimOptions& o) { o.malformation = Malformation::BadChecksum; });
  EXPECT_EQ(CKT_GetFPTemplate(S, 5, 0, &block, &length), 0);

  line.setOptions({});
  const std::string raw = rawTemplate(256);
  EXPECT_EQ(CKT_PutFPRawData(S, 99, 0, reinterpret_cast<const uint8_t*>(raw.data()), 256), -1)
      << "no such person";
  terminal->setPersons({{99, "X", 0, 0, 0, 0, 0}});
  withOptions([](SimOptions& o) { o.refuseTemplates = true; });
  // A terminal that refuses templates makes the put return -2.
  EXPECT_EQ(CKT_PutFPRawData(S, 99, 0, reinterpret_cast<const uint8_t*>(raw.data()), 256), -2);
  EXPECT_EQ(CKT_PutFPRawData(S, 99, 0, reinterpret_cast<const uint8_t*>(raw.data()), 384), 0)
      << "halves of 192 cannot be framed";
}

TEST_F(Commands, TemplateFilesAndTheirCodes) {
  terminal->setPersons({{5, "X", 0, 0, 0, 0, 0}});
  const std::string raw = rawTemplate(338);
  terminal->setTemplateRaw(5, 0, raw);

  // The codes are -3 for a null or empty path, -2 when the file cannot be written and -4 when it
  // cannot be read. Otherwise the read call's own result is returned, here -1 for no template at
  // index 7.
  EXPECT_EQ(CKT_GetFPTemplateSaveFile(S, 5, 0, nullptr), -3);
  EXPECT_EQ(CKT_GetFPRawDataSaveFile(S, 5, 0, ""), -3);
  EXPECT_EQ(CKT_PutFPTemplateLoadFile(S, 5, 0, ""), -3);
  EXPECT_EQ(CKT_PutFPRawDataLoadFile(S, 5, 0, nullptr), -3);
  EXPECT_EQ(CKT_GetFPTemplateSaveFile(S, 5, 0, "no/such/folder/t.qvf"), -2);
  EXPECT_EQ(CKT_PutFPTemplateLoadFile(S, 5, 0, "missing.qvf"), -4);
  EXPECT_EQ(CKT_PutFPRawDataLoadFile(S, 5, 0, "missing.raw"), -4);
  EXPECT_EQ(CKT_GetFPTemplateSaveFile(S, 5, 7, "none.qvf"), -1) << "the read result";

  // Saved files hold the framed and the raw form respectively, and a saved framed file loads back
  // unchanged.
  ASSERT_EQ(CKT_GetFPTemplateSaveFile(S, 5, 0, "t.qvf"), 1);
  EXPECT_EQ(readFile("t.qvf"), frameRawTemplate(raw));
  ASSERT_EQ(CKT_GetFPRawDataSaveFile(S, 5, 0, "t.raw"), 1);
  EXPECT_EQ(readFile("t.raw"), raw);
  EXPECT_EQ(CKT_PutFPTemplateLoadFile(S, 5, 1, "t.qvf"), 1);
  EXPECT_EQ(terminal->templateFrames(5, 1), frameRawTemplate(raw));

  writeFile("short.raw", std::string(300, 'x'));
  line.clearRequests();
  // A raw file shorter than 338 bytes returns -5 before any request is sent.
  EXPECT_EQ(CKT_PutFPRawDataLoadFile(S, 5, 2, "short.raw"), -5);
  EXPECT_TRUE(line.requests().empty()) << "nothing sent for a file of the wrong size";
  writeFile("long.raw", raw + std::string(62, 'z'));
  // A longer raw file is accepted, and only its first 338 bytes are used.
  EXPECT_EQ(CKT_PutFPRawDataLoadFile(S, 5, 2, "long.raw"), 1);
  EXPECT_EQ(terminal->templateFrames(5, 2), frameRawTemplate(raw)) << "the first 338 bytes";
}

// ---- Clocking records and realtime -------------------------------------------------------------

TEST_F(Commands, ClockingRecordsDownloadAtOnceAndInTheBackground) {
  terminal->fillRecords(500);
  int32_t count = 0;
  ClockingRecord* records = nullptr;
  ASSERT_EQ(CKT_GetClockingRecord(S, &count, &records), 1);
  ASSERT_EQ(count, 500);
  // Every record carries the serial number it was downloaded from.
  EXPECT_EQ(records[0].Sno, S);
  EXPECT_EQ(std::string(records[499].Time), terminal->records()[499].time);
  CKT_FreeMemory(records);

  CKT_DownloadHandle handle = nullptr;
  ASSERT_EQ(CKT_GetClockingRecordEx(S, &handle), 1);
  std::size_t received = 0;
  int result = 2;
  // Progress returns 2 until done. Each pass adds its slice's count, and a null slice is also
  // passed to CKT_FreeMemory.
  while (result == 2) {
    int32_t total = 0, n = 0;
    ClockingRecord* slice = nullptr;
    result = CKT_GetClockingRecordProgress(handle, &total, &n, &slice);
    received += static_cast<std::size_t>(n);
    CKT_FreeMemory(slice);
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(received, 500u);

  // With no records the download succeeds with count 0 and a null pointer.
  terminal->setRecords({});
  ASSERT_EQ(CKT_GetClockingRecord(S, &count, &records), 1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(records, nullptr);
}

// Plain record lines are read as they arrive, any other line by itself; a list the line-by-line
// reading cannot take is left to the whole text, which decides.
TEST_F(Commands, BlockingClockingListsDecideAsTheWholeTextSays) {
  const std::string plain = "(8,kq,3,2009-06-03 09:20:52,1)\r\n";
  const char* const time = "2009-06-03 09:20:52";
  struct Case {
    std::string list;
    int32_t result;
    int32_t count;
    const char* lastTime;
  };
  // A line with a space and a plus sign is read by itself and accepted, and a newline inside the
  // time is kept in the time. A fractional second refuses the list. A header count that differs
  // from the lines, or a second end line, returns 0, with count taken from the header.
  const Case cases[] = {
      {"(8,kqdata,2)\r\n" + plain + plain + "(8,kqdataend)\r\n", 1, 2, time},
      {"(8,kqdata,3)\r\n" + plain + "(8,kq, 3,2009-06-03 09:20:52,+1)\r\n" + plain +
           "(8,kqdataend)\r\n", 1, 3, time},
      {"(8,kqdata,2)\r\n" + plain + "(8,kq,3,2009-06-03\n09:20:52,1)\r\n(8,kqdataend)\r\n", 1, 2,
       "2009-06-03\n09:20:52"},
      {"(8,kqdata,2)\r\n" + plain + "(8,kq,3,2009-06-03 09:20:52.0,1)\r\n(8,kqdataend)\r\n", 0, 2, ""},
      {"(8,kqdata,3)\r\n" + plain + plain + "(8,kqdataend)\r\n", 0, 3, ""},
      {"(8,kqdata,1)\r\n" + plain + plain + "(8,kqdataend)\r\n", 0, 1, ""},
      {"(8,kqdata,1)\r\n" + plain + "(8,kqdataend)\r\n(8,kqdataend)\r\n", 0, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    answerListWith(",kqdata)", c.list);
    int32_t count = -1;
    // A non-null sentinel shows a refused list resets the pointer to null.
    ClockingRecord* records = reinterpret_cast<ClockingRecord*>(1);
    EXPECT_EQ(CKT_GetClockingRecord(S, &count, &records), c.result);
    EXPECT_EQ(count, c.count);
    if (c.result == 1) {
      ASSERT_NE(records, nullptr);
      for (int32_t i = 0; i < count; ++i) {
        EXPECT_EQ(records[i].PersonID, 3);
        EXPECT_EQ(records[i].Value, 1);
        EXPECT_EQ(records[i].Sno, S);
      }
      EXPECT_STREQ(records[0].Time, time);
      // The last record's time shows how the irregular line in each case was read.
      EXPECT_STREQ(records[count - 1].Time, c.lastTime);
      CKT_FreeMemory(records);
    } else {
      EXPECT_EQ(records, nullptr);
    }
  }
}

TEST_F(Commands, ComDaemonQueuesRealtimeLinesInOrder) {
  // The serial daemon collects unsolicited lines itself. Serial 77 is not registered, and its
  // lines are still queued.
  ASSERT_EQ(CKT_ComDaemon(), 1);
  line.sendRaw("(77,kq,5,2009-06-03 09:20:52,1)\r\n(77,kq,6,2009-06-03 09:21:00,0)\r\n");
  std::vector<ClockingRecord> got;
  // Each read drains what has been queued so far, so results are gathered until both records are
  // in, in the order sent.
  EXPECT_TRUE(waitUntil([&] {
    ClockingRecord* records = nullptr;
    const int32_t n = CKT_ReadRealtimeClocking(&records);
    got.insert(got.end(), records, records + n);
    CKT_FreeMemory(records);
    return got.size() >= 2;
  }, 3s));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].Sno, 77);
  EXPECT_EQ(got[0].PersonID, 5);
  EXPECT_EQ(got[0].Value, 1);
  EXPECT_STREQ(got[0].Time, "2009-06-03 09:20:52");
  EXPECT_EQ(got[1].PersonID, 6);

  ClockingRecord* records = reinterpret_cast<ClockingRecord*>(1);
  // Once the queue is drained, a read returns 0 and sets the pointer to null.
  EXPECT_EQ(CKT_ReadRealtimeClocking(&records), 0);
  EXPECT_EQ(records, nullptr);
}

TEST(RealtimeOverTcp, ReceiveThreadQueuesPunchesOfConnectedTerminals) {
  // The library listens on its own port, and the simulated terminal connects to it as a client.
  const std::uint16_t port = useOwnTcpPort();
  ASSERT_EQ(CKT_NetDaemon(), 1);
  auto t = std::make_shared<TerminalState>(31);
  TcpEndpoint net(t, port);
  // The connection list shows one entry once the terminal has connected.
  ASSERT_TRUE(waitUntil([] { return connections().size() == 1; }, 3s));
  // Realtime mode is set through the library, so punch finds it on and sends the line over TCP.
  ASSERT_EQ(CKT_SetRealtimeMode(31, 1), 1);
  net.punch({12, "2009-06-03 10:00:00", 3});
  std::vector<ClockingRecord> got;
  EXPECT_TRUE(waitUntil([&] {
    ClockingRecord* records = nullptr;
    const int32_t n = CKT_ReadRealtimeClocking(&records);
    got.insert(got.end(), records, records + n);
    CKT_FreeMemory(records);
    return !got.empty();
  }, 3s));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].Sno, 31);
  EXPECT_EQ(got[0].PersonID, 12);
  EXPECT_EQ(got[0].Value, 3);
  // This test does not use the fixture, so it resets the library itself.
  resetLibrary();
}

}  // namespace
}  // namespace termlink
