#!/usr/bin/env python3
"""Full-size reliability trials of the Tyxo engine through the built tyxo tool (not run by CI).

    python3 tests/reliability_trials.py [BUILD_DIR] [--quick]

1. kills: loads killed with SIGKILL at random moments; after each, `tyxo check` must pass and
   every record of every load that had finished must read back unchanged.
2. concurrent: rounds of 4 to 6 loads at once with dumps running beside them; every load and
   dump must succeed, and the database must hold every record afterwards.
3. flips: one bit flipped at a random place of DB.mst, DB.xrf or DB.ix of a sound database.
   For the record files, a dump must never give a wrong answer silently: it either fails or
   shows exactly the records of the sound database. For the inverted file, every flip that
   changed what the file holds must make `tyxo check` fail.
It prints the figures of each trial and exits 1 when any trial lost or hid something.
"""
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
args = [a for a in sys.argv[1:] if not a.startswith("--")]
QUICK = "--quick" in sys.argv
BUILD = os.path.abspath(args[0]) if args else os.path.join(ROOT, "build")
TYXO = os.path.join(BUILD, "tools", "tyxo", "tyxo")
KILLS, ROUNDS, FLIPS = (30, 4, 40) if QUICK else (300, 35, 400)
rng = random.Random(20)


def tyxo(*a, check=False):
    r = subprocess.run([TYXO, *a], capture_output=True)
    if check and r.returncode != 0:
        raise SystemExit("tyxo %s failed: %s" % (" ".join(a), r.stderr.decode(errors="replace")))
    return r


def records_text(tag, n, size=60):
    """n records, each with a unique title `tag-i` and some body text."""
    out = []
    for i in range(n):
        words = " ".join("w%d" % rng.randrange(5000) for _ in range(size // 6))
        out.append("245 %s-%d\n520 %s\n\n" % (tag, i, words))
    return "".join(out)


def titles(db):
    """The titles of the active records, as `tyxo dump` shows them."""
    r = tyxo("dump", db)
    if r.returncode != 0:
        return None
    found = []
    for block in r.stdout.decode("utf-8", "replace").split("\n\n"):
        if "%deleted" in block:
            continue
        for line in block.splitlines():
            if line.startswith("245 "):
                found.append(line[4:])
    return found


def trial_kills(work):
    db = os.path.join(work, "kills")
    tyxo("create", db, check=True)
    acked, lost, check_failures, killed = [], 0, 0, 0
    for k in range(KILLS):
        path = os.path.join(work, "chunk.txt")
        with open(path, "w") as f:
            f.write(records_text("k%d" % k, 40))
        p = subprocess.Popen([TYXO, "load", db, path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(rng.uniform(0.0, 0.03))
        if p.poll() is None:
            p.send_signal(signal.SIGKILL)
            killed += 1
        if p.wait() == 0:
            acked.extend("k%d-%d" % (k, i) for i in range(40))
        if tyxo("check", db).returncode != 0:
            check_failures += 1
            tyxo("check", db, "--repair")
        if k % 30 == 29 or k == KILLS - 1:
            present = set(titles(db) or [])
            lost = sum(1 for t in acked if t not in present)
            if lost:
                break
    print("kills: %d loads, %d killed while loading, %d finished; %d records acknowledged, %d lost; "
          "%d checks failed" % (KILLS, killed, KILLS - killed, len(acked), lost, check_failures))
    return lost == 0 and check_failures == 0


def trial_concurrent(work):
    db = os.path.join(work, "concurrent")
    tyxo("create", db, check=True)
    expected, failures = [], 0
    for r in range(ROUNDS):
        n = rng.randint(4, 6)
        loads = []
        for j in range(n):
            path = os.path.join(work, "c%d.txt" % j)
            with open(path, "w") as f:
                f.write(records_text("c%d.%d" % (r, j), 300, 30))
            expected.extend("c%d.%d-%d" % (r, j, i) for i in range(300))
            loads.append(subprocess.Popen([TYXO, "load", db, path], stdout=subprocess.DEVNULL,
                                          stderr=subprocess.PIPE))
        dumps = 0
        while any(p.poll() is None for p in loads):
            d = tyxo("dump", db)
            dumps += 1
            if d.returncode != 0:
                failures += 1
                print("  round %d: dump failed: %s" % (r, d.stderr.decode(errors="replace").strip()))
        for p in loads:
            err = p.stderr.read().decode(errors="replace")
            if p.wait() != 0:
                failures += 1
                print("  round %d: load failed: %s" % (r, err.strip()))
    present = titles(db) or []
    missing = len(set(expected) - set(present))
    dupes = len(present) - len(set(present))
    ok = tyxo("check", db).returncode == 0
    print("concurrent: %d rounds of 4-6 loads with dumps beside them; %d failures; %d records expected, "
          "%d missing, %d duplicated; check %s" % (ROUNDS, failures, len(expected), missing, dupes,
                                                   "passed" if ok else "FAILED"))
    return failures == 0 and missing == 0 and dupes == 0 and ok


def flip_bit(path, lo=0):
    size = os.path.getsize(path)
    at = rng.randrange(lo, size)
    bit = rng.randrange(8)
    with open(path, "r+b") as f:
        f.seek(at)
        b = f.read(1)[0]
        f.seek(at)
        f.write(bytes([b ^ (1 << bit)]))
    return at


def index_content(ix):
    c = sqlite3.connect(ix)
    try:
        return (c.execute("SELECT * FROM meta ORDER BY key").fetchall(),
                c.execute("SELECT * FROM postings ORDER BY term, first").fetchall(),
                c.execute("SELECT * FROM records ORDER BY mfn").fetchall())
    except sqlite3.DatabaseError:
        return None
    finally:
        c.close()


def trial_flips(work):
    base = os.path.join(work, "sound")
    tyxo("create", base, check=True)
    path = os.path.join(work, "flips.txt")
    with open(path, "w") as f:
        f.write(records_text("f", 400))
    tyxo("load", base, path, check=True)
    # Deleted records too.
    with open(path, "w") as f:
        f.write("".join("%%deleted\n245 d-%d\n\n" % i for i in range(50)))
    tyxo("load", base, path, check=True)
    with open(base + ".fst", "w") as f:
        f.write("1 0 v245\n2 4 v520\n")
    tyxo("reindex", base, check=True)
    c = sqlite3.connect(base + ".ix")
    c.execute("PRAGMA wal_checkpoint(TRUNCATE)")
    c.close()
    reference_dump = tyxo("dump", base, check=True).stdout
    reference_ix = index_content(base + ".ix")
    ok = True
    for ext in ("mst", "xrf", "ix"):
        silent = reported = harmless = found = missed = 0
        for _ in range(FLIPS):
            db = os.path.join(work, "flip")
            for e in ("mst", "xrf", "ix", "fst"):
                shutil.copyfile(base + "." + e, db + "." + e)
            for e in ("ix-wal", "ix-shm"):
                if os.path.exists(db + "." + e):
                    os.remove(db + "." + e)
            flip_bit(db + "." + ext)
            checked = tyxo("check", db).returncode
            if ext == "ix":
                changed = index_content(db + ".ix") != reference_ix
                if not changed:
                    harmless += 1
                elif checked != 0:
                    found += 1
                else:
                    missed += 1
                continue
            d = tyxo("dump", db)
            if d.returncode != 0:
                reported += 1
            elif d.stdout == reference_dump:
                harmless += 1
            else:
                silent += 1
        if ext == "ix":
            print("flips in .ix: %d; %d changed nothing the file holds, %d found by check, %d missed" %
                  (FLIPS, harmless, found, missed))
            ok = ok and missed == 0
        else:
            print("flips in .%s: %d; %d reads unchanged, %d reported as damage, %d silent wrong answers" %
                  (ext, FLIPS, harmless, reported, silent))
            ok = ok and silent == 0
    return ok


def main():
    if not os.path.exists(TYXO):
        raise SystemExit("no tyxo program at %s (build first)" % TYXO)
    work = tempfile.mkdtemp(prefix="tyxo-trials-")
    try:
        start = time.time()
        results = [trial_kills(work), trial_concurrent(work), trial_flips(work)]
        print("%.0f s; %s" % (time.time() - start, "all trials held" if all(results) else "A TRIAL FAILED"))
        return 0 if all(results) else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
