#!/usr/bin/env python3
"""Puts one realistic bug at a time into the code and says which ones the tests miss.

Each entry of the list (tools/mutate/mutations.txt) names a source file, one line of it as it
stands and the line as the bug would have it. For each entry in turn the tool swaps that line,
rebuilds the dev build incrementally, runs the unit, load-memory and end-to-end tests (each
binary split over the jobs, stopping at the first failure) and puts the line back. An entry is
"killed" when a test fails, "survived" when every test passes, "no build" when the bug does not
compile and "stale" when its line is no longer in the file (the list wants mending).

    tools/mutate/mutate.py [--list FILE] [--build DIR] [--jobs N] [--only TEXT] [--timeout S]

Run it on demand before a large change lands, not in CI: a full list takes tens of minutes. It
edits the working tree it runs in, so leave that tree alone until it ends; every line is put back
even when it is interrupted. Exit status 1 when an entry survived or went stale.
"""

import argparse
import os
import signal
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TEST_BINARIES = ["tests/grillfield_tests", "tests/memory/grillfield_memory_tests",
                 "tests/e2e/grillfield_e2e"]
BUILD_TARGETS = ["grillfield", "grillfield-save", "grillfield_tests", "grillfield_memory_tests",
                 "grillfield_e2e"]


class Mutation:
    def __init__(self, name, path, original, mutated, where):
        self.name, self.path, self.original, self.mutated, self.where = (
            name, path, original, mutated, where)


def read_list(path):
    """Blocks of four lines: '@ name', the file, '- line as it stands', '+ line with the bug'."""
    mutations, block = [], []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            block.append((number, line))
            if len(block) < 4:
                continue
            (at, name), (_, file), (_, minus), (_, plus) = block
            block = []
            if not (name.startswith("@ ") and minus.startswith("-") and plus.startswith("+")):
                sys.exit(f"{path}:{at}: an entry is '@ name', a file, '- line', '+ line'")
            mutations.append(Mutation(name[2:].strip(), file.strip(), minus[1:], plus[1:],
                                      f"{path}:{at}"))
    if block:
        sys.exit(f"{path}:{block[0][0]}: the last entry is cut short")
    return mutations


def apply(m):
    """The file's text with the bug in, or None when its line is not there exactly once."""
    full = os.path.join(ROOT, m.path)
    with open(full, encoding="utf-8") as f:
        text = f.read()
    lines = text.split("\n")
    hits = [i for i, l in enumerate(lines) if l.strip() == m.original.strip()]
    if len(hits) != 1:
        return text, None
    i = hits[0]
    indent = lines[i][: len(lines[i]) - len(lines[i].lstrip())]
    lines[i] = indent + m.mutated.strip()
    return text, "\n".join(lines)


def write(path, text):
    with open(os.path.join(ROOT, path), "w", encoding="utf-8") as f:
        f.write(text)


def build(build_dir, jobs):
    r = subprocess.run(["cmake", "--build", build_dir, "-j", str(jobs), "--target", *BUILD_TARGETS],
                       cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return r.returncode == 0, r.stdout


def run_binary(binary, jobs, timeout):
    """True when every test of the binary passed; the shards stop at their first failure. A
    binary still running after `timeout` seconds counts as failed: the bug made a test hang."""
    env = dict(os.environ, GTEST_TOTAL_SHARDS=str(jobs))
    shards = []
    for index in range(jobs):
        env_i = dict(env, GTEST_SHARD_INDEX=str(index))
        shards.append(subprocess.Popen([binary, "--gtest_fail_fast", "--gtest_brief=1"],
                                       cwd=os.path.dirname(binary), env=env_i,
                                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                       start_new_session=True))
    passed, failed_output = True, ""
    deadline = time.monotonic() + timeout
    while shards:
        if time.monotonic() > deadline:
            for shard in shards:
                os.killpg(shard.pid, signal.SIGKILL)
                shard.wait()
            return False, f"[  FAILED  ] (a test still ran after {timeout} s)"
        for shard in list(shards):
            if shard.poll() is None:
                continue
            shards.remove(shard)
            out = shard.stdout.read()
            if shard.returncode != 0 and passed:
                passed, failed_output = False, out
                for other in shards:  # one failure is enough
                    os.killpg(other.pid, signal.SIGKILL)
        time.sleep(0.05)
    return passed, failed_output


def first_failure(output):
    """The first failed test's name, or the last line said, cut to one short line."""
    for line in output.splitlines():
        if line.startswith("[  FAILED  ]"):
            return line[len("[  FAILED  ]"):].strip().split(", where")[0][:160]
    return (output.strip().splitlines()[-1] if output.strip() else "(no output)")[:160]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--list", default=os.path.join(ROOT, "tools/mutate/mutations.txt"))
    parser.add_argument("--build", default=os.path.join(ROOT, "build/dev"))
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--only", help="run only the entries whose name holds this text")
    parser.add_argument("--timeout", type=int, default=600,
                        help="seconds a test binary may run before the bug counts as a hang")
    args = parser.parse_args()

    mutations = read_list(args.list)
    if args.only:
        mutations = [m for m in mutations if args.only in m.name]
    binaries = [os.path.join(args.build, b) for b in TEST_BINARIES]
    ok, out = build(args.build, args.jobs)
    if not ok:
        sys.exit("the tree does not build as it stands:\n" + out[-3000:])
    for binary in binaries:
        ok, out = run_binary(binary, args.jobs, args.timeout)
        if not ok:
            sys.exit(f"{binary} fails as the tree stands: {first_failure(out)}")

    results = []
    for n, m in enumerate(mutations, 1):
        original, mutated = apply(m)
        if mutated is None:
            results.append((m, "stale", "the line is not in the file exactly once"))
        else:
            try:
                write(m.path, mutated)
                built, log = build(args.build, args.jobs)
                if not built:
                    results.append((m, "no build", ""))
                else:
                    verdict, why = "survived", ""
                    for binary in binaries:
                        passed, out = run_binary(binary, args.jobs, args.timeout)
                        if not passed:
                            verdict, why = "killed", first_failure(out)
                            break
                    results.append((m, verdict, why))
            finally:
                write(m.path, original)
        m_, verdict, why = results[-1]
        print(f"[{n}/{len(mutations)}] {verdict:8} {m.name}" + (f"  <- {why}" if why else ""),
              flush=True)
    build(args.build, args.jobs)  # the tree as it was, built again

    counts = {}
    for _, verdict, _ in results:
        counts[verdict] = counts.get(verdict, 0) + 1
    print("\n" + ", ".join(f"{v}: {c}" for v, c in sorted(counts.items())))
    for m, verdict, _ in results:
        if verdict in ("survived", "stale"):
            print(f"{verdict}: {m.name} ({m.where}, {m.path})")
    return 1 if counts.get("survived") or counts.get("stale") else 0


if __name__ == "__main__":
    sys.exit(main())
