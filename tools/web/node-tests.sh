#!/usr/bin/env bash
# Runs the browser build's engine, service and game test programs under Node. Skipped, with the
# reason, are the cases that need what a page has not: other processes (started, or killed in the
# middle of a write), FIFOs, file locks between processes, and the type name of a thrown non-std
# exception (the browser runtime does not tell it). Node gets a larger stack: deeply nested template
# expansion recurses further than its default allows.
# Usage: tools/web/node-tests.sh BUILD_DIR     Prints "N passed, N failed".
set -uo pipefail
build="$(cd "$1" && pwd)"
skips=(
  'DataFolderLock.*'                                   # a second game process on the same folder
  'HostileFiles.ReadingRefusesFoldersFifosAndOversizedFiles'  # FIFOs
  'HookKinds/GuardedCall.IsLoggedOnceAndTheFrameGoesOn/*_Int' # names the type of a thrown int
  'PhysicsRagdoll.SameHashesInThisProcessAndAFreshOne' # starts a fresh process
  'PrefsKillTest.*'                                    # kills child processes mid-save
  'AnalyticsTest.ARemoteFileThatIsAFifoFailsTheFetchWithoutHoldingTheWorker'  # FIFOs
  'UtilityFiles.KillDuringWriteLeavesTheOldOrTheNewFile'  # kills a child process mid-write
)
filter="-$(IFS=:; echo "${skips[*]}")"
passed=0 failed=0
for t in "$build"/tests/test_*.js; do
  name="$(basename "$t" .js)"
  log="$build/tests/$name.node.log"
  if (cd "$build/tests" && node --no-experimental-fetch --stack-size=4000 "$name.js" --gtest_filter="$filter" >"$log" 2>&1); then
    n=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' "$log")
    passed=$((passed + ${n:-0}))
    echo "  $name: ${n:-0} passed"
  else
    failed=$((failed + 1))
    echo "  $name FAILED (see $log):"
    grep -E '^\[  FAILED  \]' "$log" | sort -u | head -20 | sed 's/^/    /'
  fi
done
echo "Node test programs: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
