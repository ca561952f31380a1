#!/bin/sh
# Drives the vantrel-eval front end: arguments and standard input, results, errors with their positions,
# and the exit code. Usage: VantrelEvalTest.sh PATH-TO-vantrel-eval
set -u
tool="$1"
failures=0

# expect NAME EXPECTED-EXIT-CODE EXPECTED-OUTPUT COMMAND...: compares standard output and error together.
expect() {
  name="$1" code="$2" wanted="$3"
  shift 3
  got=$("$@" 2>&1)
  status=$?
  if [ "$status" -ne "$code" ] || [ "$got" != "$wanted" ]; then
    printf 'FAIL %s: exit %s, output:\n%s\nwanted exit %s, output:\n%s\n' "$name" "$status" "$got" "$code" "$wanted"
    failures=$((failures + 1))
  fi
}

expect arguments 0 "$(printf '52.5\n-4\n9')" "$tool" 210/4 -2^2 ':r=3; r^2'
expect definitions-carry-over 0 "$(printf '3\n27')" "$tool" ':r=3; r' 'r^3'
expect error-with-position 1 "$(printf '3\nerror at position 3: Value expected\n5')" "$tool" 1+2 2+ 2+3
expect error-without-position 1 "error: Invalid floating point operation" "$tool" 0/0
expect standard-input 1 "$(printf '6\nerror at position 4: Undefined symbol: Sin\n0.5')" \
  sh -c "printf ':x=3; 2*x\n\nSin(1)\r\nsin(pi/6)\n' | '$tool'"
expect double-dash 1 "error at position 3: Invalid number format" "$tool" -- --help
expect help 0 "$("$tool" --help)" "$tool" -h
"$tool" --help | grep -q "^Usage: vantrel-eval" || { echo "FAIL help text"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ]
