// How far a run has come and how long it may still take, in the words the
// window and the command line show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tavrin {

// Seconds left at the pace so far; none before MinPostsForEstimate posts are
// done, since a few first posts say little about the rest, and none once all are.
constexpr int MinPostsForEstimate = 10;
std::optional<int64_t> EstimateSecondsLeft(int Done, int Total, int64_t ElapsedSeconds);

// "약 4분", "약 1시간 5분", "약 30초", "1분 미만".
std::string RemainingTimeText(int64_t Seconds);
// "1분 2초", "1시간 0분 5초", "8초".
std::string ElapsedTimeText(int64_t Seconds);
// "12/340 글, 그림 51개" and, once known, ", 남은 시간 약 4분".
std::string ProgressLine(int Done, int Total, int Pictures, std::optional<int64_t> SecondsLeft);

}  // namespace tavrin
