#include "Verdict.h"

#include <cstdio>

namespace levelcheck {
namespace {

const char* StrokeName(const Job& j) {
  switch (j.stroke) {
    case Stroke::Solution:
      return "solution";
    case Stroke::Straight:
      return "straight stroke";
    case Stroke::FromHome:
      return "from the home screen";
    case Stroke::Probe:
      break;
  }
  return "random stroke";
}

// The ragdoll's checks over every replay of one level: the widest hinge joint gap, and the first
// pass-through of the core. The solution's replays keep every gap within kMaxJointGap; a straight
// or random stroke, which may drive the character into anything, within kTornGap, and the line
// counts those that went past kMaxJointGap. Sets `ok` false when a check fails.
std::string RagdollText(const std::vector<Job>& jobs, int level, bool& ok) {
  const Job* widest = nullptr;
  const Job* failed = nullptr;
  int over = 0, replays = 0;
  std::string through;
  auto who = [](const Job& j) {
    std::string name = StrokeName(j);
    if (j.stroke == Stroke::Probe) name.append(1, ' ').append(std::to_string(j.attempt));
    return name;
  };
  for (const Job& j : jobs) {
    if (j.level != level || j.result.outcome == "skipped") continue;
    ++replays;
    const float gap = j.result.jointGap;
    if (!widest || gap > widest->result.jointGap) widest = &j;
    if (gap > kMaxJointGap) ++over;
    const bool solution = j.stroke == Stroke::Solution || j.stroke == Stroke::FromHome;
    if (gap > (solution ? kMaxJointGap : kTornGap) && (!failed || gap > failed->result.jointGap)) failed = &j;
    if (through.empty() && !j.result.passThrough.empty()) through = who(j) + ": " + j.result.passThrough;
  }
  if (!widest) return {};
  char buf[160];
  std::snprintf(buf, sizeof buf, ", joints within %.3f", widest->result.jointGap);
  std::string out = buf;
  if (over > 0) {
    std::snprintf(buf, sizeof buf, " (over %.2f in %d of %d replays, widest: %s, %s)", kMaxJointGap, over,
                  replays, who(*widest).c_str(), widest->result.gapAt.c_str());
    out += buf;
  }
  if (failed) {
    out += " (TORN APART: " + who(*failed) + ", " + failed->result.gapAt + ")";
    ok = false;
  }
  if (!through.empty()) {
    out += " (PASSES THROUGH THE CORE: " + through + ")";
    ok = false;
  }
  return out;
}

}  // namespace

Verdict Judge(const std::vector<Job>& jobs, int level, GoldenMode mode, const Golden* golden) {
  Verdict v;
  const Job* solution = nullptr;
  const Job* straight = nullptr;
  for (const Job& j : jobs) {
    if (j.level != level) continue;
    if (j.stroke == Stroke::Solution && !solution) solution = &j;
    if (j.stroke == Stroke::Straight && !straight) straight = &j;
  }
  if (!solution) return v;
  const Result& r = solution->result;
  if (r.outcome == "skipped") {
    v.skipped = true;
    return v;
  }
  bool ok = r.outcome == "win";
  if (r.outcome == "win") {
    if (mode != GoldenMode::Check) {
      v.golden = mode == GoldenMode::Update ? "golden updated" : "golden not checked";
    } else if (!golden) {
      v.golden = "NO GOLDEN VALUE";
      ok = false;
    } else if (golden->step != r.step || golden->hash != r.hash) {
      v.golden =
          "DIFFERS FROM GOLDEN (step " + std::to_string(golden->step) + ", hash " + Hex(golden->hash) + ")";
      ok = false;
    } else {
      v.golden = "golden ok";
    }
  }
  if (straight) {
    v.straight = ", straight stroke: " + straight->result.outcome;
    if (straight->result.outcome == "win") {
      v.straight += " (MUST NOT WIN)";
      ok = false;
    } else if (straight->result.outcome == "error") {
      v.straight += " (" + straight->result.note + ")";
      ok = false;
    }
  }
  for (const Job& h : jobs) {
    if (h.stroke != Stroke::FromHome || h.level != level) continue;
    v.home = ", from the home screen: " + h.result.outcome;
    if (h.result.outcome == "error") {
      v.home += " (" + h.result.note + ")";
      ok = false;
    } else if (h.result.outcome != "win") {
      v.home += " (MUST WIN)";
      ok = false;
    } else {
      v.home += " at step " + std::to_string(h.result.step) + " after the opening attack";
    }
  }
  v.probes = ProbeOf(jobs, level);
  const ProbeFigures& probe = v.probes;
  if (probe.attempts > 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, ", random wins %d/%d (%.0f%%), difficulty %.0f", probe.wins,
                  probe.attempts, 100.0 * probe.wins / probe.attempts, probe.difficulty);
    v.probe = buf;
    if (probe.errors) v.probe += " (" + std::to_string(probe.errors) + " attempts ended in an error)";
    if (level >= kFirstStraightLevel && probe.wins > 0) {
      v.probe += " (NO RANDOM STROKE MAY WIN: attempt " + probe.winners + ")";
      ok = false;
    }
  }
  v.ragdoll = RagdollText(jobs, level, ok);
  v.pass = ok;
  return v;
}

}  // namespace levelcheck
