/*
 * Turns counts and seconds into a time estimate and Korean status text. ProgressLine takes an
 * estimate such as EstimateSecondsLeft gives, and leaves the time out when there is none.
 */
#include "support/ProgressEstimate.h"

#include "support/FormatText.h"

namespace tavrin {

std::optional<int64_t> EstimateSecondsLeft(int Done, int Total, int64_t ElapsedSeconds) {
  // The minimum also keeps Done above zero for the division below.
  if (Done < MinPostsForEstimate || Total <= 0 || ElapsedSeconds < 0) return std::nullopt;
  // All done: no time is left to tell of.
  if (Done >= Total) return std::nullopt;
  // Adding Done - 1 rounds up: 10 of 25 done in 7 seconds gives (105 + 9) / 10 = 11.
  return (ElapsedSeconds * (Total - Done) + Done - 1) / Done;
}

std::string RemainingTimeText(int64_t Seconds) {
  if (Seconds < 60) return Seconds < 1 ? std::string("1분 미만") : FormatText("약 %d초", {Seconds});
  // Rounds to the nearest minute before the hours are split off, so 3570 seconds reads as 1 hour 0
  // minutes and not as 60 minutes.
  const int64_t minutes = (Seconds + 30) / 60;
  if (minutes < 60) return FormatText("약 %d분", {minutes});
  return FormatText("약 %d시간 %d분", {minutes / 60, minutes % 60});
}

std::string ElapsedTimeText(int64_t Seconds) {
  if (Seconds < 60) return FormatText("%d초", {Seconds});
  if (Seconds < 3600) return FormatText("%d분 %d초", {Seconds / 60, Seconds % 60});
  return FormatText("%d시간 %d분 %d초", {Seconds / 3600, Seconds % 3600 / 60, Seconds % 60});
}

std::string ProgressLine(int Done, int Total, int Pictures, std::optional<int64_t> SecondsLeft) {
  std::string line = FormatText("%d/%d 글, 그림 %d개", {Done, Total, Pictures});
  if (SecondsLeft) line += ", 남은 시간 " + RemainingTimeText(*SecondsLeft);
  return line;
}

}  // namespace tavrin
