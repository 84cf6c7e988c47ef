/*
 * Drives a Responder directly with request texts for a terminal with serial number 123456, and
 * checks the exact reply bytes, the terminal state the requests change and the request log. Line
 * bundles four things: the shared TerminalState, the Responder built over it, the SimOptions
 * passed on each call and the log that onInput appends to. Its send flattens every Outgoing, with
 * all pieces composed, into one string. The tests cover settings, persons, clocking records, long
 * lists in pieces, templates sent in frames, deliberately spoiled replies and the modem dialogue.
 */
#include "responder.h"

#include <gtest/gtest.h>

#include "template_frames.h"

namespace termsim {
namespace {

// One terminal on a line, fed request texts as the library sends them.
struct Line {
  // The terminal is shared, so a test can set or read its state directly between requests while
  // the Responder works on the same object.
  std::shared_ptr<TerminalState> terminal = std::make_shared<TerminalState>(123456);
  Responder responder{{terminal}};
  SimOptions options;
  std::vector<std::string> log;

  // composeAll fills o.bytes with every piece of a reply, so a long list comes back as one string.
  // An empty result means the Responder produced no reply at all.
  std::string send(std::string_view bytes) {
    std::string out;
    for (Outgoing& o : responder.onInput(bytes, options, Responder::Clock::now(), log)) {
      composeAll(o);
      out += o.bytes;
    }
    return out;
  }
};

TEST(Responder, AnswersSettingsCommands) {
  Line line;
  line.terminal->setClock({2009, 6, 3, 9, 20, 52});
  struct Case {
    const char* request;
    const char* reply;
  };
  // Cases run in order against one terminal. The refused 2010-2-29 setdate leaves the clock alone,
  // while the accepted 2012 date and the settime are what the second sysclock reports. Netinfo
  // shows the address netsetip stored. Serial 0 is answered with the terminal's own number, and
  // another terminal's serial gets no reply.
  const Case cases[] = {
      {"(123456,sysclock)", "(123456,sysclock,2009-6-3 9:20:52)\r\n"},
      {"(123456,setdate,2010,2,29)", "(123456,setdate,err)\r\n"},
      {"(123456,setdate,2012,2,29)", "(123456,setdate,ok)\r\n"},
      {"(123456,settime,23,5,7)", "(123456,settime,ok)\r\n"},
      {"(123456,sysclock)", "(123456,sysclock,2012-2-29 23:5:7)\r\n"},
      {"(123456,netsetip,10,0,0,7)", "(123456,netsetip,ok)\r\n"},
      {"(123456,netsetmac,1,2,3,4,5)", "(123456,netsetmac,err)\r\n"},
      {"(123456,netinfo)",
       "(123456,netinfo,10.0.0.7,255.255.255.0,192.168.1.1,192.168.1.100,0-18-52-86-120-154,5010)\r\n"},
      {"(123456,setdoor,-3)", "(123456,setdoor,ok)\r\n"},
      {"(123456,syscount)", "(123456,syscount,0,0,0)\r\n"},
      {"(123456,sysinfo)", "(123456,sysinfo,v3.12,3000,0,0,0,0,0)\r\n"},
      {"(0,sysinfo)", "(123456,sysinfo,v3.12,3000,0,0,0,0,0)\r\n"},  // who is there
      {"(654321,sysinfo)", ""},                                      // another terminal's
      {"(123456,frobnicate)", "(123456,frobnicate,err)\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(line.send(c.request), c.reply) << c.request;
  EXPECT_EQ(line.terminal->option("setdoor"), -3);
  // Every request is logged, including the one for another serial number that got no reply.
  EXPECT_EQ(line.log.size(), std::size(cases));
}

TEST(Responder, KeepsPersonsAndListsThem) {
  Line line;
  EXPECT_EQ(line.send("(123456,ygdata)"), "(123456,ygdata,0)\r\n(123456,ygdataend)\r\n");
  // An unknown person id is added and the same id again is changed. The listing shows the later
  // values followed by two zero fields.
  EXPECT_EQ(line.send("(123456,ygmod,7,Ann,1,4294967295,3)"), "(123456,ygadd,ok)\r\n");
  EXPECT_EQ(line.send("(123456,ygmod,7,Ann,Lee,1,2,3)"), "(123456,ygchg,ok)\r\n");
  EXPECT_EQ(line.send("(123456,ygmod,8,,0,0,0)"), "(123456,ygadd,ok)\r\n");
  EXPECT_EQ(line.send("(123456,ygdata)"),
            "(123456,ygdata,2)\r\n(123456,yg,7,Ann,Lee,1,2,3,0,0)\r\n(123456,yg,8,,0,0,0,0,0)\r\n"
            "(123456,ygdataend)\r\n");
  // With two persons stored and capacity two, a third is refused as full.
  line.terminal->setPersonCapacity(2);
  EXPECT_EQ(line.send("(123456,ygmod,9,Bo,0,0,0)"), "(123456,ygadd,err,full)\r\n");
  EXPECT_EQ(line.send("(123456,ygdel,9)"), "(123456,ygdel,err,none)\r\n");
  EXPECT_EQ(line.send("(123456,ygdel,8)"), "(123456,ygdel,ok)\r\n");
  EXPECT_EQ(line.send("(123456,ygeraseall)"), "(123456,ygeraseall,ok)\r\n");
  EXPECT_TRUE(line.terminal->persons().empty());
}

TEST(Responder, ListsRecordsClearsAndRecalls) {
  Line line;
  line.terminal->setRecords({{5, "2009-06-03 09:20:52", 1}, {6, "2009-06-03 09:21:00", 0}});
  EXPECT_EQ(line.send("(123456,kqdata)"),
            "(123456,kqdata,2)\r\n(123456,kq,5,2009-06-03 09:20:52,1)\r\n"
            "(123456,kq,6,2009-06-03 09:21:00,0)\r\n(123456,kqdataend)\r\n");
  EXPECT_EQ(line.send("(123456,kqclr)"), "(123456,kqclr,ok)\r\n");
  EXPECT_EQ(line.send("(123456,kqdata)"), "(123456,kqdata,0)\r\n(123456,kqdataend)\r\n");
  // Recalling one record after clearing brings back the last of the cleared records.
  EXPECT_EQ(line.send("(123456,kqback,1)"), "(123456,kqback,ok)\r\n");
  EXPECT_EQ(line.terminal->records(), (std::vector<ClockingRecord>{{6, "2009-06-03 09:21:00", 0}}));

  // A cut after zero records leaves only the header, carrying the substituted serial 99 and the
  // count of one, with no end line.
  line.options.dropAfterRecords = 0;
  line.options.replySno = 99;
  EXPECT_EQ(line.send("(123456,kqdata)"), "(99,kqdata,1)\r\n");
}

// A long list leaves in pieces composed one after another; together they are the list the whole
// reply would be, also when it is cut short.
TEST(Responder, ComposesLongListsPieceByPiece) {
  Line line;
  line.terminal->fillRecords(5000);  // about 190 kB
  // -1 lets the list run to its end line. 3000 cuts it, so the end line is missing and dropAfter
  // is set.
  for (const int dropAfter : {-1, 3000}) {
    line.options = {};
    line.options.dropAfterRecords = dropAfter;
    std::vector<Outgoing> replies = line.responder.onInput("(123456,kqdata)", line.options,
                                                           Responder::Clock::now(), line.log);
    ASSERT_EQ(replies.size(), 1u);
    Outgoing& list = replies.front();
    ASSERT_TRUE(list.more);
    std::string joined = list.bytes;
    int pieces = 1;
    // more fills the next piece and returns whether another follows. pieces counts the first bytes
    // plus each call.
    for (bool rest = true; rest; ++pieces) {
      std::string piece;
      rest = list.more(piece);
      ASSERT_FALSE(piece.empty());
      joined += piece;
    }
    EXPECT_GT(pieces, 1);
    EXPECT_EQ(list.dropAfter, dropAfter >= 0);

    // The rewrite receives the reply as one string and the identity keeps it unchanged, so send
    // yields the whole reply to compare with the joined pieces.
    line.options.rewriteReply = [](std::string_view, std::string reply) { return reply; };
    EXPECT_EQ(joined, line.send("(123456,kqdata)"));
    EXPECT_EQ(joined.ends_with("(123456,kqdataend)\r\n"), dropAfter < 0);
  }
}

TEST(Responder, TemplatesTravelBothWays) {
  Line line;
  line.terminal->putPerson({7, "Ann"});
  std::string raw(338, '\0');
  // The 338 bytes repeat every 32 values, and frameTemplate wraps them in frames as the terminal
  // exchanges them.
  for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<char>(0xC0 + i % 32);
  const std::string frames = frameTemplate(raw);

  EXPECT_EQ(line.send("(123456,gettemplet,7,0)"), "(123456,gettemplet,err,none)\r\n");
  EXPECT_EQ(line.send("(123456,sendtemplet,8,0)"), "(123456,sendtemplet,err,none)\r\n");
  // Only a known person gets ready to sendtemplet. After that the next input is taken as frames,
  // held until complete, and answered ok once the last byte arrives.
  EXPECT_EQ(line.send("(123456,sendtemplet,7,0)"), "(123456,sendtemplet,ready)\r\n");
  EXPECT_EQ(line.send(frames.substr(0, 100)), "");  // the frames arrive in pieces
  EXPECT_EQ(line.send(frames.substr(100)), "(123456,sendtemplet,ok)\r\n");
  EXPECT_EQ(line.send("(123456,gettemplet,7,0)"), "(123456,gettemplet,start)" + frames);

  std::string spoiled = frames;
  // Flipping one bit near the end makes the frames fail. The reply is err,err, nothing is stored,
  // and the log shows only the byte count instead of the binary.
  spoiled[spoiled.size() - 2] ^= 1;
  EXPECT_EQ(line.send("(123456,sendtemplet,7,1)"), "(123456,sendtemplet,ready)\r\n");
  EXPECT_EQ(line.send(spoiled), "(123456,sendtemplet,err,err)\r\n");
  EXPECT_FALSE(line.terminal->templateFrames(7, 1));
  EXPECT_EQ(line.log.back(), "<template " + std::to_string(spoiled.size()) + " bytes>");
}

TEST(Responder, SpoilsRepliesOnRequest) {
  Line line;
  line.terminal->setClock({2009, 6, 3, 9, 20, 52});
  line.options.malformation = Malformation::ClosingBracket;
  EXPECT_EQ(line.send("(123456,sysclock)"), "(123456,sysclock,2009-6-3 9:20:52]\r\n");
  line.options.malformation = Malformation::OneByte;
  // OneByte sends just the first byte of the reply.
  EXPECT_EQ(line.send("(123456,setvol,3)"), "(");
  line.options.malformation = Malformation::FiveMacNumbers;
  EXPECT_NE(line.send("(123456,netinfo)").find(",0-18-52-86-120,5010)"), std::string::npos);
  line.options.malformation = Malformation::None;
  // A rewrite replaces the whole reply text whatever the request was, and silent suppresses any
  // reply.
  line.options.rewriteReply = [](std::string_view, std::string) { return std::string("(A,x)\r\n"); };
  EXPECT_EQ(line.send("(0,sysinfo)"), "(A,x)\r\n");
  line.options.silent = true;
  EXPECT_EQ(line.send("(123456,sysinfo)"), "");
}

TEST(Responder, AnswersTheModemDialogue) {
  Line line;
  line.options.modem = true;
  // In modem mode a dial command is answered with a connect line, after which frames and terminal
  // requests are served.
  EXPECT_EQ(line.send("ATD5551234\r"), "\r\nCONNECT 9600\r\n");
  EXPECT_EQ(line.send(std::string("\xC0\x02\x09\x00\x0C\xC0", 6)), std::string("\xC0\x02\0\0\x02\xC0", 6));
  EXPECT_EQ(line.send(std::string("\xC0\x08\x00\x09\xC0", 5)), std::string("\xC0\x08\0\0\x08\xC0", 6));
  EXPECT_EQ(line.send("(123456,setwg,1)"), "(123456,setwg,ok)\r\n");
  // The three plus signs count together across sends: two give nothing and the third gives OK. A
  // dial without a number then gets OK as well.
  EXPECT_EQ(line.send("++"), "");
  EXPECT_EQ(line.send("+"), "\r\nOK\r\n");
  EXPECT_EQ(line.send("ATD\r"), "\r\nOK\r\n");
}

}  // namespace
}  // namespace termsim
