#!/usr/bin/env python3
"""Runs a fuzz target over its seed corpus once, without mutating, and checks
that the seeds get in whole (none is longer than the fuzz test's length limit)
and reach the named functions of the code under test.

usage: check_seed_coverage.py <fuzz target> <max_len> <seed folder> <function>...
"""
import os
import subprocess
import sys


def main():
    target, max_len, seeds = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    functions = sys.argv[4:]
    files = sorted(os.listdir(seeds))
    if not files:
        sys.exit(f"no seeds in {seeds}")
    for name in files:
        size = os.path.getsize(os.path.join(seeds, name))
        if size > max_len:
            sys.exit(f"seed {name} has {size} bytes, over the length limit of {max_len}")
    run = subprocess.run([target, "-runs=0", f"-max_len={max_len}", "-print_coverage=1", seeds],
                         capture_output=True, text=True, timeout=240)
    if run.returncode != 0:
        sys.exit(f"{target} failed ({run.returncode}):\n{run.stderr}")
    covered = [line for line in run.stderr.splitlines() if line.startswith("COVERED_FUNC:")]
    missed = [f for f in functions if not any(f + "(" in line for line in covered)]
    if missed:
        sys.exit(f"the seeds {files} do not reach {missed}:\n" + "\n".join(covered))
    print(f"{len(files)} seeds reach {functions}")


if __name__ == "__main__":
    main()
