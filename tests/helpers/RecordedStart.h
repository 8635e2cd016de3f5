// Puts the argument-recording stand-in program (tests/probe/ArgsRecorder.cpp)
// into a folder under any name, and reads back how it was started.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tavrin::test {

struct RecordedStart {
  std::vector<std::string> Arguments;  // without the program name
  std::vector<int> OpenFiles;          // descriptors above the standard three
};

inline void PlaceRecorder(const std::filesystem::path& Program) {
  std::filesystem::copy_file(TAVRIN_ARGS_RECORDER_PATH, Program,
                             std::filesystem::copy_options::overwrite_existing);
}

// The record of Program's start, once it has been written; nullopt when the
// program did not start within Limit.
inline std::optional<RecordedStart> WaitForStart(const std::filesystem::path& Program,
                                                 std::chrono::milliseconds Limit = std::chrono::seconds(60)) {
  const std::filesystem::path record = Program.string() + ".run";
  const auto deadline = std::chrono::steady_clock::now() + Limit;
  while (!std::filesystem::exists(record)) {
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  RecordedStart start;
  std::ifstream in(record);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("arg ")) start.Arguments.push_back(line.substr(4));
    if (line.starts_with("fd ")) start.OpenFiles.push_back(std::stoi(line.substr(3)));
  }
  return start;
}

}  // namespace tavrin::test
