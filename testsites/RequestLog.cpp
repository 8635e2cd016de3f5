/*
 * Stores one entry per request under a mutex. Add returns an id that Finished takes to stamp the
 * end time, and the readers hand out copies, so callers can use them without the lock.
 */
#include "testsites/RequestLog.h"

#include <algorithm>

#include "support/AsciiText.h"

namespace tavrin::testsites {

std::optional<std::string> RecordedRequest::Header(std::string_view Name) const {
  for (const auto& [name, value] : Headers)
    if (EqualsNoCase(name, Name)) return value;
  return std::nullopt;
}

std::vector<std::string> RecordedRequest::HeaderNames() const {
  std::vector<std::string> names;
  for (const auto& header : Headers) names.push_back(header.first);
  return names;
}

uint64_t RequestLog::Add(std::string_view Host, const HttpRequest& Request) {
  const auto now = std::chrono::steady_clock::now();
  // Ended starts equal to Started, so an unfinished entry shows no duration. The id stays 0 until
  // the lock is held.
  RecordedRequest entry{std::string(Host),
                        Request.Method + " " + Request.Target + " " + Request.Version,
                        Request.Target, Request.Headers, now, now, 0};
  std::lock_guard lock(mutex_);
  entry.Id = ++nextId_;
  entries_.push_back(std::move(entry));
  return nextId_;
}

void RequestLog::Finished(uint64_t Id) {
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(mutex_);
  // Searches from the newest entry back; an id that is gone, as after Clear, changes nothing.
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry)
    if (entry->Id == Id) {
      entry->Ended = now;
      return;
    }
}

std::vector<RecordedRequest> RequestLog::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

std::vector<std::string> RequestLog::Targets(std::string_view Host) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> targets;
  for (const auto& entry : entries_)
    if (entry.Host == Host) targets.push_back(entry.Target);
  return targets;
}

void RequestLog::Clear() {
  std::lock_guard lock(mutex_);
  // nextId_ keeps counting, so a late Finished for a cleared entry cannot hit a new one.
  entries_.clear();
}

}  // namespace tavrin::testsites
