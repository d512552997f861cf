/*
 * Keeps a list of named holds and writes the scale of the winning one into Time::timeScale. Hold,
 * Release, ReleaseAll and Tick change the list and then call Apply, which picks the winner afresh.
 * Clear and SetHolds replace the list without Apply, as Time sets the scale itself.
 */
#include "engine/core/TimeScale.h"

#include <algorithm>
#include <utility>

#include "engine/core/Time.h"

namespace engine {
namespace {

std::vector<TimeHold>& Holds() {
  static std::vector<TimeHold> holds;
  return holds;
}

// Grows across clock swaps and resets, so a new hold is later than the restored ones.
long gOrder = 0;

const TimeHold* Winning() {
  const TimeHold* best = nullptr;
  for (const TimeHold& h : Holds()) {
    if (best == nullptr || h.rank > best->rank || (h.rank == best->rank && h.order > best->order))
      best = &h;
  }
  return best;
}

}  // namespace

void TimeScale::Apply() {
  const TimeHold* best = Winning();
  Time::timeScale = best != nullptr ? best->scale : 1.0f;
}

void TimeScale::Hold(std::string_view reason, float scale, int rank, float realSeconds) {
  std::vector<TimeHold>& holds = Holds();
  // Renewing replaces the old entry, so the hold also becomes the latest within its rank.
  std::erase_if(holds, [&](const TimeHold& h) { return h.reason == reason; });
  TimeHold hold;
  hold.reason = std::string(reason);
  hold.scale = std::max(scale, 0.0f);
  hold.rank = rank;
  // Measured on unscaled time, so a hold with scale 0 still runs out.
  hold.until = realSeconds > 0.0f ? Time::unscaledTime + realSeconds : -1.0;
  hold.order = ++gOrder;
  holds.push_back(std::move(hold));
  Apply();
}

void TimeScale::Release(std::string_view reason) {
  if (std::erase_if(Holds(), [&](const TimeHold& h) { return h.reason == reason; }) > 0) Apply();
}

void TimeScale::ReleaseAll(std::string_view prefix) {
  if (std::erase_if(Holds(), [&](const TimeHold& h) { return h.reason.starts_with(prefix); }) > 0)
    Apply();
}

bool TimeScale::Held(std::string_view reason) {
  return std::any_of(Holds().begin(), Holds().end(),
                     [&](const TimeHold& h) { return h.reason == reason; });
}

// The view points into the hold's own string, so use it before the holds change.
std::string_view TimeScale::Winner() {
  const TimeHold* best = Winning();
  return best != nullptr ? std::string_view(best->reason) : std::string_view();
}

void TimeScale::Tick() {
  const double now = Time::unscaledTime;
  if (std::erase_if(Holds(), [now](const TimeHold& h) { return h.until >= 0.0 && now >= h.until; }) >
      0)
    Apply();
}

void TimeScale::Clear() {
  Holds().clear();
}

const std::vector<TimeHold>& TimeScale::holds() {
  return Holds();
}

void TimeScale::SetHolds(std::vector<TimeHold> holds) {
  Holds() = std::move(holds);
}

}  // namespace engine
