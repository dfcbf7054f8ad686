/*
 * Boils the finished replays of one level down to a text for each kind of check and a single pass
 * flag. Judge starts from the solution's replay, then adds the straight stroke, the start from the
 * home screen, the random strokes, the timing and margin trials and the ragdoll figures, all read
 * from the same job list. After the solution's own result the flag can only be cleared, so one
 * failed check decides the level whatever follows.
 */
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
    case Stroke::Timing:
      return "timing trial";
    case Stroke::Margin:
      return "perturbed solution";
    case Stroke::Survey:
      return "survey";
    case Stroke::Attempt:
      return "solver attempt";
    // Leaves the switch for the return below, so a value not listed here would also read as a
    // random stroke.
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
  // Names a replay precisely enough to play it again: the attempt number for random and perturbed
  // strokes, the seed when it is not kCiProbeSeed, and the press time for timing trials.
  auto who = [](const Job& j) {
    std::string name = StrokeName(j);
    if (j.stroke == Stroke::Probe || j.stroke == Stroke::Margin) name.append(1, ' ').append(std::to_string(j.attempt));
    if (j.stroke == Stroke::Probe && j.seed != kCiProbeSeed) name += " of seed " + std::to_string(j.seed);
    if (j.stroke == Stroke::Timing) {
      char press[48];
      std::snprintf(press, sizeof press, " pressed at %.2f s", j.pressDelay);
      name += press;
    }
    return name;
  };
  for (const Job& j : jobs) {
    if (j.level != level || j.result.outcome == "skipped") continue;
    ++replays;
    const float gap = j.result.jointGap;
    if (!widest || gap > widest->result.jointGap) widest = &j;
    if (gap > kMaxJointGap) ++over;
    const bool solution = j.stroke == Stroke::Solution || j.stroke == Stroke::FromHome;
    // Timing and margin replays count under the looser limit too; only the plain solution and the
    // one from the home screen get the strict one. `failed` can differ from `widest`: a random
    // stroke may have the wider gap and still pass while the solution fails on a smaller one.
    if (gap > (solution ? kMaxJointGap : kTornGap) && (!failed || gap > failed->result.jointGap)) failed = &j;
    if (through.empty() && !j.result.passThrough.empty()) through = who(j) + ": " + j.result.passThrough;
  }
  // Without a single replay there is nothing to report, and `ok` stays as it was.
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

// The timing or margin trials of one level: how many won, and which did not ("1.25, 2.00" for
// press times, "3, 17" for perturbations).
struct Trials {
  int tries = 0, wins = 0;
  std::string losers;
  // Zero without trials, which avoids dividing by zero; Judge tests `tries` first, so that zero is
  // not held against a level.
  double Fraction() const { return tries ? static_cast<double>(wins) / tries : 0.0; }
};

Trials TrialsOf(const std::vector<Job>& jobs, int level, Stroke kind) {
  Trials t;
  for (const Job& j : jobs) {
    if (j.stroke != kind || j.level != level) continue;
    ++t.tries;
    // Anything but a win is a loser, an error or a skipped replay included, and all of them stay
    // in `tries`.
    if (j.result.outcome == "win") {
      ++t.wins;
      continue;
    }
    char buf[32];
    if (kind == Stroke::Timing)
      std::snprintf(buf, sizeof buf, "%.2f", j.pressDelay);
    else
      std::snprintf(buf, sizeof buf, "%d", j.attempt);
    t.losers += (t.losers.empty() ? "" : ", ") + std::string(buf);
  }
  return t;
}

}  // namespace

std::string ProbeLimit(int level, int wins, int attempts, int seeds) {
  if (level < kFirstStraightLevel || wins <= 0) return {};
  if (seeds <= 1) return "NO RANDOM STROKE MAY WIN";
  // Multiplied in long long so that a large count of wins cannot overflow int. Exactly one in a
  // thousand passes: 2 wins in 2,000 give 2000 > 2000, false, while 3 give 3000 and fail.
  if (static_cast<long long>(wins) * 1000 > attempts) return "AT MOST 1 RANDOM WIN IN 1,000";
  return {};
}

std::string TimingLimit(int level, double fraction) {
  if (level < kFirstStraightLevel || fraction >= kMinTimingFraction) return {};
  // The number is written out in the text, so a change of kMinTimingFraction needs a change here;
  // the same goes for the two texts in MarginLimit.
  return "UNDER 0.8";
}

std::string MarginLimit(int level, double fraction) {
  if (level < kFirstStraightLevel) return {};
  if (fraction < kMinMargin) return "UNDER 0.2";
  // The upper bound applies only from kFirstTightLevel on, the lower one from kFirstStraightLevel.
  // A fraction equal to either bound passes.
  if (level >= kFirstTightLevel && fraction > kMaxMargin) return "OVER 0.9";
  return {};
}

Verdict Judge(const std::vector<Job>& jobs, int level, GoldenMode mode, const Golden* golden,
              bool solutionMayBeHidden) {
  Verdict v;
  const Job* solution = nullptr;
  const Job* straight = nullptr;
  for (const Job& j : jobs) {
    if (j.level != level) continue;
    if (j.stroke == Stroke::Solution && !solution) solution = &j;
    if (j.stroke == Stroke::Straight && !straight) straight = &j;
  }
  // Without a solution job there is nothing to judge, and the Verdict goes back with its default
  // values.
  if (!solution) return v;
  const Result& r = solution->result;
  if (r.outcome == "skipped") {
    v.skipped = true;
    return v;
  }
  // A missing solution is excused only if the caller allows it and the error is exactly
  // kNoSolution. The level then skips the golden comparison but still faces the other checks.
  v.hidden = solutionMayBeHidden && r.outcome == "error" && r.note == kNoSolution;
  bool ok = r.outcome == "win" || v.hidden;
  if (r.outcome == "win") {
    // Only Check mode can fail here. The step and the hash must both match, so a win at the right
    // step with another final hash still differs.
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
  // With several such jobs the text is that of the last one, while a failure of an earlier one
  // stays in `ok`.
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
    const int seeds = static_cast<int>(probe.seeds.size());
    std::string over;
    if (seeds > 1)
      over = " over seeds " + std::to_string(*probe.seeds.begin()) + "-" + std::to_string(*probe.seeds.rbegin());
    // One seed prints whole percents and several print one decimal: 2 wins in 1,000 read 0% in the
    // first case and 0.2% in the second.
    std::snprintf(buf, sizeof buf, ", random wins %d/%d (%.*f%%)%s, difficulty %.0f", probe.wins, probe.attempts,
                  seeds > 1 ? 1 : 0, 100.0 * probe.wins / probe.attempts, over.c_str(), probe.difficulty);
    v.probe = buf;
    // Told in the text only: attempts that end in an error do not fail the level.
    if (probe.errors) v.probe += " (" + std::to_string(probe.errors) + " attempts ended in an error)";
    const std::string limit = ProbeLimit(level, probe.wins, probe.attempts, seeds);
    if (!limit.empty()) {
      v.probe += " (" + limit + ": " + (seeds > 1 ? "" : "attempt ") + probe.winners + ")";
      ok = false;
    } else if (probe.wins > 0) {
      v.probe += " (" + probe.winners + ")";
    }
  }
  // Without timing jobs the text and the fraction keep their defaults and the limit is not
  // applied; the margin block below works the same way.
  if (const Trials t = TrialsOf(jobs, level, Stroke::Timing); t.tries > 0) {
    const std::string limit = TimingLimit(level, t.Fraction());
    char buf[96];
    std::snprintf(buf, sizeof buf, "timing: %d/%d press times win (%.2f)", t.wins, t.tries, t.Fraction());
    v.timing = buf;
    if (!t.losers.empty()) v.timing += ", no win pressed at " + t.losers + " s";
    if (!limit.empty()) v.timing += "  (" + limit + ")";
    v.timingFraction = t.Fraction();
    ok = ok && limit.empty();
  }
  if (const Trials t = TrialsOf(jobs, level, Stroke::Margin); t.tries > 0) {
    const std::string limit = MarginLimit(level, t.Fraction());
    char buf[96];
    std::snprintf(buf, sizeof buf, "margin: %d/%d perturbed solutions win (%.2f)", t.wins, t.tries, t.Fraction());
    v.margin = buf;
    if (!limit.empty()) v.margin += "  (" + limit + ")";
    v.marginFraction = t.Fraction();
    ok = ok && limit.empty();
  }
  // Must come before `pass` is set, since it can still clear `ok`.
  v.ragdoll = RagdollText(jobs, level, ok);
  v.pass = ok;
  return v;
}

}  // namespace levelcheck
