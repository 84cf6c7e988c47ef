/*
 * Checks readStateFile on temporary files. Tab-separated P lines give persons and R lines give
 * clocking records, while comment lines, blank lines and carriage returns are skipped. Any line it
 * cannot read refuses the whole file with an error naming the path and the line number. A file
 * that cannot be opened is refused too.
 */
#include "state_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace termsim {
namespace {

// mkstemp creates a uniquely named empty file. The text is then written by name, only the returned
// descriptor is closed, and the caller removes the file.
std::string writeTemp(const std::string& text) {
  char name[] = "/tmp/state_file_test_XXXXXX";
  const int fd = mkstemp(name);
  EXPECT_GE(fd, 0);
  std::ofstream(name, std::ios::binary) << text;
  close(fd);
  return name;
}

TEST(StateFile, ReadsPersonsAndRecordsSkippingCommentsAndCarriageReturns) {
  const std::string path = writeTemp(
      "# a site\r\nP\t1001\tWang Fang\r\n\nR\t1001\t2026-11-02 08:57:12\t0\nR\t7\t2026-11-02 18:01:00\t1\n");
  StateFile state;
  std::string error;
  ASSERT_TRUE(readStateFile(path, state, error)) << error;
  std::remove(path.c_str());
  ASSERT_EQ(state.persons.size(), 1u);
  EXPECT_EQ(state.persons[0].id, 1001);
  EXPECT_EQ(state.persons[0].name, "Wang Fang");
  ASSERT_EQ(state.records.size(), 2u);
  EXPECT_EQ(state.records[0], (ClockingRecord{1001, "2026-11-02 08:57:12", 0}));
  EXPECT_EQ(state.records[1], (ClockingRecord{7, "2026-11-02 18:01:00", 1}));
}

TEST(StateFile, ALineThatCannotBeReadRefusesTheFileNamingTheLine) {
  const char* bad[] = {
      "R\t1001\t2026-11-02 8:57:12\t0",   // time not in the stored form
      "R\t1001\t2026-11-02 08:57:12",      // no value
      "R\tx\t2026-11-02 08:57:12\t0",      // person not a number
      "P\t0\tNobody",                      // person numbers are positive
      "Q\t1\t2",                           // unknown kind
  };
  for (const char* line : bad) {
    const std::string path = writeTemp(std::string("P\t1\tA\n") + line + "\n");
    StateFile state;
    std::string error;
    EXPECT_FALSE(readStateFile(path, state, error)) << line;
    EXPECT_NE(error.find(path + ":2:"), std::string::npos) << error;
    std::remove(path.c_str());
  }
  StateFile state;
  std::string error;
  EXPECT_FALSE(readStateFile("/nonexistent/state.txt", state, error));
}

}  // namespace
}  // namespace termsim
