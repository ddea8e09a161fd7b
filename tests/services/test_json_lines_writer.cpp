// The line writer sleeps while it has nothing to write, yet a line appended to an idle writer
// still reaches its file without anyone asking for a flush; lines queued when it stops are
// written before it goes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "sdk/analytics/JsonLinesWriter.h"

namespace {

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class JsonLinesWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("zq_lines_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(JsonLinesWriterTest, ALineAppendedToAnIdleWriterReachesItsFileUnasked) {
  sdk::JsonLinesWriter writer;
  std::this_thread::sleep_for(std::chrono::milliseconds(30));  // idle, waiting for work
  writer.Append(dir / "events.jsonl", {{"event", "first"}});
  // A generous deadline: this checks that the line comes at all, not how fast.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (Contents(dir / "events.jsonl").empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(Contents(dir / "events.jsonl"), "{\"event\":\"first\"}\n");
}

TEST_F(JsonLinesWriterTest, LinesQueuedWhenItStopsAreWrittenInOrder) {
  {
    sdk::JsonLinesWriter writer;
    for (int i = 0; i < 3; ++i) writer.Append(dir / "events.jsonl", {{"n", i}});
  }
  EXPECT_EQ(Contents(dir / "events.jsonl"), "{\"n\":0}\n{\"n\":1}\n{\"n\":2}\n");
}

}  // namespace
