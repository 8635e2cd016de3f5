/*
 * One thread drives all transfers on a curl multi handle, while callers queue entries and wait for
 * them under Mutex. Submit puts an entry in Pending and in Unclaimed; Fetch takes a matching entry
 * out of Unclaimed or queues its own as urgent. Loop moves entries from Pending to Running as
 * Start finds room, and Finish marks them Done and wakes the waiting callers through Changed.
 * Other threads never add or remove curl handles: they set Abandon or Stop and call Wake, and the
 * destructor touches the handle only after joining the thread.
 */
#include "platform/http/TransferEngine.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <ctime>
#include <limits>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/http/HttpTransfer.h"
#include "platform/http/TransferOccupancy.h"
#include "support/AsciiText.h"

namespace tavrin {

namespace {

using Clock = std::chrono::steady_clock;
// A request a client is blocked on goes before everything fetched ahead.
constexpr int64_t kUrgent = std::numeric_limits<int64_t>::min();
// Bounds both the loop's curl poll and each wait in Fetch, so an abort check is looked at again
// without any event to prompt it.
constexpr int kPollMilliseconds = 50;

// The Retry-After of the transfer's last answer, if it has one it can read.
std::optional<std::chrono::milliseconds> RetryAfter(const THttpTransfer& Transfer) {
  std::string value;
  for (const auto& line : Transfer.HeaderLines) {
    // The lines may span several answers, such as a redirect and its target; each status line
    // discards what an earlier answer said.
    if (StartsWithNoCase(line, "HTTP/")) value.clear();
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    if (EqualsNoCase(TrimBlanks(std::string_view(line).substr(0, colon)), "Retry-After"))
      value = std::string(TrimBlanks(std::string_view(line).substr(colon + 1)));
  }
  if (value.empty()) return std::nullopt;
  int64_t seconds = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  // Not a plain number, so it is tried as an HTTP date. An unreadable value gives a wait of zero
  // rather than none, and Finish still limits the host for it.
  if (ec != std::errc() || end != value.data() + value.size()) {
    const time_t when = curl_getdate(value.c_str(), nullptr);
    if (when < 0) return std::chrono::milliseconds(0);
    seconds = std::max<int64_t>(0, static_cast<int64_t>(when - std::time(nullptr)));
  }
  // Clamping to a day comes before the multiplication, which therefore cannot overflow: 120 gives
  // 120,000 ms, -5 gives 0.
  return std::chrono::milliseconds(std::clamp<int64_t>(seconds, 0, 24 * 3600) * 1000);
}

}  // namespace

// One queued request and its course. Done means that it ended, well or not, and Good tells which;
// Dropped means that it was never sent and never will be. Fetch waits for Done alone, so an entry
// must leave Unclaimed when it becomes Dropped, or a later Fetch could wait on it forever.
struct TTransferEngine::TEntry {
  enum class TState { Pending, Running, Done, Dropped };
  std::shared_ptr<THttpTransfer> Transfer;
  int64_t Priority = 0;
  uint64_t Seq = 0;
  int HostLimit = 0;
  TTicket After;
  // Runs in Finish with Mutex held, so it must not call an engine method that locks.
  TAnswerCheck AfterAllows;
  bool Allowed = false;  // what AfterAllows said of the answer of After
  TState State = TState::Pending;
  // Set once a Fetch has taken the entry: After then no longer holds it back, and AnswerSoFar no
  // longer shows its body.
  bool Claimed = false;
  bool Good = false;  // a whole 200 answer
};

struct TTransferEngine::Impl {
  struct THost {
    int Running = 0;
    // Never cleared, so the host stays at one transfer at a time even after its pause is over.
    bool Limited = false;
    Clock::time_point PausedUntil{};
  };

  TSettings Settings;
  std::shared_ptr<TTransferMemory> Memory;
  mutable std::mutex Mutex;
  std::condition_variable Changed;
  curl::Multi Multi;
  std::vector<TTicket> Pending;  // in the order they start: priority, then arrival
  std::vector<TTicket> Running;
  // Entries no Fetch has taken yet, finished answers included. Several may share a key.
  std::unordered_multimap<std::string, TTicket> Unclaimed;
  std::unordered_map<std::string, THost> Hosts;
  uint64_t NextSeq = 0;
  bool Stop = false;
  bool Aborted = false;
  TOccupancyClock Occupancy;
  std::thread Thread;

  // Seq is unique and settles ties. An entry claimed by Fetch keeps its old Seq, so it goes ahead
  // of urgent requests that were created later.
  static bool Before(const TTicket& A, const TTicket& B) {
    return A->Priority != B->Priority ? A->Priority < B->Priority : A->Seq < B->Seq;
  }

  void Queue(const TTicket& Entry) {
    Pending.insert(std::upper_bound(Pending.begin(), Pending.end(), Entry, Before), Entry);
  }

  // curl_multi_wakeup may be called from any thread. If no poll is under way, the next one returns
  // at once, so a request queued just before the poll is not left waiting.
  void Wake() { curl_multi_wakeup(Multi.get()); }

  void Forget(const TTicket& Entry) {
    auto [first, last] = Unclaimed.equal_range(Entry->Transfer->Key());
    // Compares the entry itself, as others with the same key must stay.
    for (auto it = first; it != last; ++it)
      if (it->second == Entry) {
        Unclaimed.erase(it);
        break;
      }
  }

  // Ends a transfer without an answer: the engine's stop, or its client gave it up.
  void EndAborted(const TTicket& Entry) {
    Entry->Transfer->Aborted = true;
    // Only a running entry is attached to the multi handle and counted for its host. The caller
    // takes the entry out of its list, since callers may be iterating over it.
    if (Entry->State == TEntry::TState::Running) {
      curl_multi_remove_handle(Multi.get(), Entry->Transfer->Easy());
      Entry->Transfer->Finished(CURLE_ABORTED_BY_CALLBACK);
      --Hosts[Entry->Transfer->HostKey()].Running;
    }
    Entry->State = TEntry::TState::Done;
  }

  // Runs on the engine's thread, or after it has been joined, because it detaches curl handles.
  void AbandonAll() {
    for (const auto& entry : Running) EndAborted(entry);
    for (const auto& entry : Pending) EndAborted(entry);
    Running.clear();
    Pending.clear();
    Unclaimed.clear();
    Changed.notify_all();
  }

  void Finish(const TTicket& Entry, CURLcode Result) {
    THttpTransfer& transfer = *Entry->Transfer;
    curl_multi_remove_handle(Multi.get(), transfer.Easy());
    transfer.Finished(Result);
    // The curl code alone does not make a transfer Aborted; someone must also have given it up
    // through Abandon.
    if (Result == CURLE_ABORTED_BY_CALLBACK && transfer.Abandon.load()) transfer.Aborted = true;
    Entry->State = TEntry::TState::Done;
    Entry->Good = Result == CURLE_OK && transfer.StatusRead && transfer.LastStatus == 200 && !transfer.TooLarge &&
                  !transfer.Aborted && !transfer.WaitedTooLong;
    // What waits for this answer is decided now, while its body is still here.
    for (const auto& waiting : Pending)
      if (waiting->After == Entry)
        waiting->Allowed = Entry->Good && (!waiting->AfterAllows || (transfer.BodyIsInMemory() &&
                                                                    waiting->AfterAllows(transfer.BodyInMemory())));
    THost& host = Hosts[transfer.HostKey()];
    --host.Running;
    const auto wait = transfer.StatusRead ? RetryAfter(transfer) : std::nullopt;
    // A 429 without Retry-After limits the host but sets no pause; a Retry-After counts with any
    // status.
    if (transfer.LastStatus == 429 || wait) {
      // The host asked us to slow down: from now on one at a time, after the wait it named.
      host.Limited = true;
      // The later end wins, so a short wait cannot cut a longer one. With MaxRetryAfter at 60 s,
      // an answer asking for 300 s pauses the host for 60 s.
      if (wait) host.PausedUntil = std::max(host.PausedUntil, Clock::now() + std::min(*wait, Settings.MaxRetryAfter));
    }
    std::erase(Running, Entry);
    Changed.notify_all();
  }

  // The most transfers at once the entry's host may have now.
  int LimitOf(const TEntry& Entry, const THost& Host) const {
    // Being limited overrides the entry's own figure. Otherwise, with Total 4, a HostLimit of 6 or
    // 0 gives 4 and one of 2 gives 2.
    if (Host.Limited) return 1;
    return Entry.HostLimit > 0 ? std::min(Entry.HostLimit, Settings.Total) : Settings.Total;
  }

  // After Left the entry is still at index I; after the other two it is gone and the next one has
  // moved there.
  enum class TTry { Started, Left, Removed };
  // Starts Pending[I] if it may start now.
  TTry TryStart(size_t I, Clock::time_point Now) {
    // A copy, as erasing from Pending would otherwise destroy the ticket in use.
    const TTicket entry = Pending[I];
    if (entry->Transfer->Abandon.load()) {
      EndAborted(entry);
      Pending.erase(Pending.begin() + static_cast<std::ptrdiff_t>(I));
      Changed.notify_all();
      return TTry::Removed;
    }
    // What a client waits for is sent whatever came of the request it followed.
    if (entry->After && !entry->Claimed) {
      const auto state = entry->After->State;
      if (state == TEntry::TState::Pending || state == TEntry::TState::Running) return TTry::Left;
      // Dropping passes down a chain: whatever follows a dropped entry finds it in that state and
      // is dropped in turn.
      if (state == TEntry::TState::Dropped || !entry->Allowed) {
        entry->State = TEntry::TState::Dropped;
        Forget(entry);
        Pending.erase(Pending.begin() + static_cast<std::ptrdiff_t>(I));
        return TTry::Removed;
      }
    }
    THost& host = Hosts[entry->Transfer->HostKey()];
    // Claimed requests are held to the host's limit and pause too.
    if (host.Running >= LimitOf(*entry, host) || Now < host.PausedUntil) return TTry::Left;
    Pending.erase(Pending.begin() + static_cast<std::ptrdiff_t>(I));
    // Lets go of the answer it followed, which would otherwise stay in memory as long as this
    // entry.
    entry->After.reset();
    // The host's count has not been raised yet, so a failure here has nothing to take back.
    if (curl_multi_add_handle(Multi.get(), entry->Transfer->Easy()) != CURLM_OK) {
      entry->Transfer->Finished(CURLE_FAILED_INIT);
      entry->State = TEntry::TState::Done;
      Changed.notify_all();
      return TTry::Removed;
    }
    entry->State = TEntry::TState::Running;
    ++host.Running;
    Running.push_back(entry);
    return TTry::Started;
  }

  // Three rounds, each in the order of priority: what a client waits for;
  // then requests to a host held below the total (the blog's own, one that
  // asked to slow down), since a free place it leaves unused now is lost for
  // good, while a host without a limit of its own makes up for it with the
  // places left; then the rest.
  void Start() {
    const auto now = Clock::now();
    for (int round = 0; round < 3; ++round)
      for (size_t i = 0; i < Pending.size() && static_cast<int>(Running.size()) < Settings.Total;) {
        const TEntry& entry = *Pending[i];
        // Urgent entries sort to the front, so the first other one ends the round.
        if (round == 0 && entry.Priority != kUrgent) break;
        // With Total 4, a host limited to 2 is tried in this round, and one without a limit is
        // left for the last.
        if (round == 1 && LimitOf(entry, Hosts[entry.Transfer->HostKey()]) >= Settings.Total) {
          ++i;
          continue;
        }
        if (TryStart(i, now) == TTry::Left) ++i;
      }
  }

  void Loop() {
    for (;;) {
      {
        std::lock_guard lock(Mutex);
        if (Stop) return;
        // Once true, Aborted stays so and the check is not called again; Submit and Fetch then
        // refuse new work. The check runs with Mutex held.
        if (!Aborted && Settings.AbortCheck && Settings.AbortCheck()) Aborted = true;
        if (Aborted) {
          AbandonAll();
        } else {
          for (size_t i = 0; i < Running.size();) {
            const TTicket entry = Running[i];
            if (entry->Transfer->Abandon.load()) {
              EndAborted(entry);
              Running.erase(Running.begin() + static_cast<std::ptrdiff_t>(i));
              Changed.notify_all();
            } else {
              ++i;
            }
          }
          Start();
        }
        Occupancy.Note(static_cast<int>(Running.size()), !Pending.empty());
      }
      int running = 0;
      // Done without Mutex, so callers can queue and claim while curl moves data.
      curl_multi_perform(Multi.get(), &running);
      int left = 0;
      bool finished = false;
      while (CURLMsg* message = curl_multi_info_read(Multi.get(), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        finished = true;
        // Copied out first, because removing the handle in Finish invalidates the message.
        const CURLcode result = message->data.result;
        CURL* easy = message->easy_handle;
        std::lock_guard lock(Mutex);
        const auto entry = std::find_if(Running.begin(), Running.end(),
                                        [easy](const TTicket& E) { return E->Transfer->Easy() == easy; });
        // Finish gets its own ticket: a reference into Running would change under it when it
        // erases the entry there.
        if (entry != Running.end()) Finish(TTicket(*entry), result);
        Occupancy.Note(static_cast<int>(Running.size()), !Pending.empty());
      }
      // A finished transfer makes room for the next at once. Otherwise wakes
      // early for a new request, never later than the poll period, for the stop.
      if (!finished) curl_multi_poll(Multi.get(), nullptr, 0, kPollMilliseconds, nullptr);
    }
  }
};

TTransferEngine::TTransferEngine(TSettings Settings) : impl_(std::make_unique<Impl>()) {
  curl::GlobalInitOnce();
  impl_->Settings = std::move(Settings);
  // With a total of zero nothing would ever start, and Fetch would wait for good.
  impl_->Settings.Total = std::max(1, impl_->Settings.Total);
  impl_->Memory = std::make_shared<TTransferMemory>(impl_->Settings.MemoryBudget);
  impl_->Multi.reset(curl_multi_init());
  if (!impl_->Multi) throw std::runtime_error("curl_multi_init failed");
  // curl keeps four connections per transfer in its handle; the pool holds
  // those of every host of the run, which would be closed and opened anew.
  curl_multi_setopt(impl_->Multi.get(), CURLMOPT_MAXCONNECTS, static_cast<long>(8 * impl_->Settings.Total + 16));
  // Started last, as Loop uses the settings and the multi handle at once.
  impl_->Thread = std::thread([this] { impl_->Loop(); });
}

TTransferEngine::~TTransferEngine() {
  {
    std::lock_guard lock(impl_->Mutex);
    impl_->Stop = true;
    impl_->Wake();
  }
  // Joined with Mutex released, since Loop needs it to see Stop. What is left can then be detached
  // from this thread.
  impl_->Thread.join();
  std::lock_guard lock(impl_->Mutex);
  impl_->AbandonAll();
}

TTransferEngine::TTicket TTransferEngine::Submit(std::shared_ptr<THttpTransfer> Transfer, int64_t Priority,
                                                 int HostLimit, const TTicket& After, TAnswerCheck AfterAllows) {
  auto entry = std::make_shared<TEntry>();
  Transfer->ShareMemory(impl_->Memory);
  entry->Transfer = std::move(Transfer);
  entry->Priority = Priority;
  entry->HostLimit = HostLimit;
  entry->After = After;
  entry->AfterAllows = std::move(AfterAllows);
  std::lock_guard lock(impl_->Mutex);
  // An empty ticket means that the request was refused and will not be sent.
  if (impl_->Aborted || impl_->Stop) return {};
  entry->Seq = impl_->NextSeq++;
  impl_->Unclaimed.emplace(entry->Transfer->Key(), entry);
  impl_->Queue(entry);
  impl_->Wake();
  return entry;
}

// The transfer returned may be another one than was passed in, so the caller must read the result
// from the return value.
std::shared_ptr<THttpTransfer> TTransferEngine::Fetch(std::shared_ptr<THttpTransfer> Transfer, int HostLimit,
                                                      const std::function<bool()>& AbortCheck) {
  std::unique_lock lock(impl_->Mutex);
  if (impl_->Aborted || impl_->Stop) {
    Transfer->Aborted = true;
    return Transfer;
  }
  TTicket entry;
  auto [first, last] = impl_->Unclaimed.equal_range(Transfer->Key());
  auto taken = last;
  for (auto it = first; it != last; ++it)
    if (taken == last || it->second->Seq < taken->second->Seq) taken = it;
  if (taken != last) {
    entry = taken->second;
    impl_->Unclaimed.erase(taken);
    if (entry->State == TEntry::TState::Pending) {
      // Taken out before its priority changes, because Queue relies on Pending being sorted.
      std::erase(impl_->Pending, entry);
      entry->Priority = kUrgent;
      impl_->Queue(entry);
    }
  } else {
    entry = std::make_shared<TEntry>();
    Transfer->ShareMemory(impl_->Memory);
    entry->Transfer = std::move(Transfer);
    entry->Priority = kUrgent;
    entry->HostLimit = HostLimit;
    entry->Seq = impl_->NextSeq++;
    impl_->Queue(entry);
  }
  entry->Claimed = true;
  impl_->Wake();
  bool given = false;
  while (entry->State != TEntry::TState::Done) {
    impl_->Changed.wait_for(lock, std::chrono::milliseconds(kPollMilliseconds));
    // AbortCheck runs with Mutex held and must not call back into the engine. After giving up, the
    // wait goes on until the engine's thread has ended the transfer, as curl may still be using
    // it.
    if (!given && entry->State != TEntry::TState::Done && AbortCheck && AbortCheck()) {
      given = true;
      entry->Transfer->Abandon = true;
      impl_->Wake();
    }
  }
  return entry->Transfer;
}

void TTransferEngine::DropBefore(int64_t Priority) {
  std::lock_guard lock(impl_->Mutex);
  for (auto it = impl_->Unclaimed.begin(); it != impl_->Unclaimed.end();) {
    const TTicket entry = it->second;
    // DropBefore(5) drops priority 4 and keeps 5. Claimed entries are not in Unclaimed and so are
    // never touched.
    if (entry->Priority >= Priority) {
      ++it;
      continue;
    }
    it = impl_->Unclaimed.erase(it);
    if (entry->State == TEntry::TState::Pending) {
      std::erase(impl_->Pending, entry);
      entry->State = TEntry::TState::Dropped;
    } else if (entry->State == TEntry::TState::Running) {
      // Only flagged: the engine's thread has to detach it from curl, and does so on its next
      // pass.
      entry->Transfer->Abandon = true;
    }
  }
  impl_->Wake();
}

bool TTransferEngine::AnswerSoFar(const TTicket& Entry, std::string& Body) const {
  std::lock_guard lock(impl_->Mutex);
  if (!Entry || Entry->Claimed || Entry->State != TEntry::TState::Done || !Entry->Good ||
      !Entry->Transfer->BodyIsInMemory())
    return false;
  Body = std::string(Entry->Transfer->BodyInMemory());
  return true;
}

const TTransferMemory& TTransferEngine::Memory() const { return *impl_->Memory; }

bool TTransferEngine::HostLimited(std::string_view HostKey) const {
  std::lock_guard lock(impl_->Mutex);
  // Looks up without operator[], which would add an entry for a host never asked.
  const auto host = impl_->Hosts.find(std::string(HostKey));
  return host != impl_->Hosts.end() && host->second.Limited;
}

}  // namespace tavrin
