// The message numbers by which a backup job reports its progress to its
// TMessageTarget (platform/MessageTarget.h).
#pragma once

namespace tavrin {

constexpr int WM_JOB_STATUS = 2027;   // the status line
constexpr int WM_JOB_LOG = 2028;      // a log line
constexpr int WM_JOB_PROBLEM = 2029;  // a problem line

}  // namespace tavrin
