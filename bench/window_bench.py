#!/usr/bin/env python3
"""The real window on a virtual display (Xvfb, Mesa's software GL): for each way of presenting
frames, the share of one core the program uses while the full garden sits open, and the time from
start to the first frame; then the resident memory after a run of play.

    window_bench.py BUILD/sproutle [--cpu-seconds 30] [--play-seconds 600] [--paths surface,gpu] [--starts 7]

Figures come from /proc (user + system time, VmRSS). Goals: at most 0.05 of a core on the surface
path, at most 100 ms to the first frame, at most 60 MB after ten minutes of play.
"""
import argparse
import json
import os
import select
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

PLANTS = [("moonbell", 20), ("sunpetal", 60), ("glowshroom", 180), ("crystalrose", 360),
          ("starfruit", 720), ("dragonlily", 1500), ("cloudcotton", 2700), ("rainbow", 5400)]
PERKS = {"can": 4, "sprinkler": 5, "soil": 5, "fairy": 4}
DECOR = ["lanterns", "bench", "birdhouse", "fountain", "windmill", "gazebo", "arch", "bridge"]


def full_garden():
    """Every plot owned and planted at different stages, four fairies, every decoration."""
    plots = []
    for i in range(20):
        plant, grow = PLANTS[i % len(PLANTS)]
        plots.append({"plant": plant, "grown": grow * (i % 3) / 2, "water": 0})
    return {"v": 1, "plots": plots, "coins": 1e9, "xp": 0, "level": 20, "perks": PERKS, "orders": [],
            "decor": DECOR, "harvested": {}, "total": 0, "earned": 0, "lastSeed": "moonbell", "time": 0,
            "fairyT": 0, "nextId": 1, "rng": 2024}


def prepared_store(folder):
    """Developer mode (for the garden above) and today's gift taken (no panel opens by itself)."""
    os.makedirs(folder, exist_ok=True)
    db = sqlite3.connect(os.path.join(folder, "store.sqlite3"))
    db.execute("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT NOT NULL)")
    today = NOW[:10] if NOW else time.strftime("%Y-%m-%d")
    for key, value in [("sproutle.debug", "1"),
                       ("tavimo.tm.sproutle", json.dumps({"v": 1, "daily": {"last": today, "step": 1, "total": 1}}))]:
        db.execute("INSERT OR REPLACE INTO kv VALUES (?, ?)", (key, value))
    db.commit()
    db.close()


def start_display():
    """A virtual display that is ready before it is used (it names itself once it takes clients), and
    that stays up between clients, as a desktop's display does: the game's start is timed, not the
    server's."""
    readable, writable = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(writable), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp", "-noreset"],
                              pass_fds=(writable,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(writable)
    named = b""
    deadline = time.monotonic() + 10
    while not named.endswith(b"\n") and time.monotonic() < deadline:
        ready, _, _ = select.select([readable], [], [], 0.1)
        if ready:
            chunk = os.read(readable, 16)
            if not chunk:
                break
            named += chunk
    os.close(readable)
    if not named.strip().isdigit():
        server.kill()
        server.wait()
        sys.exit("could not start Xvfb")
    return server, ":" + named.strip().decode()


NOW = None  # the local time the game starts at (--now); the machine's clock when not given


class Game:
    def __init__(self, binary, data, display, path):
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        env.pop("SPROUTLE_PRESENT", None)
        if path != "auto":
            env["SPROUTLE_PRESENT"] = path
        self.started = time.monotonic()
        self.started_wall_ms = time.time() * 1000
        when = ["--now", NOW] if NOW else []
        self.process = subprocess.Popen([binary, "--automation", "--data-dir", data] + when, env=env, text=True,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)

    def ask(self, command):
        self.process.stdin.write(json.dumps(command) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            sys.exit(f"the game ended while asked {command}")
        return json.loads(line)

    def first_frame_ms(self):
        """From the launch to the first frame in the window, by the system clock on both sides (the
        game shows its splash before it reads commands), and from the launch to the first answer."""
        while True:
            answer = self.ask({"cmd": "firstFrame"})
            if answer.get("ok"):
                answered = (time.monotonic() - self.started) * 1000
                return answer["wallMs"] - self.started_wall_ms, answered
            time.sleep(0.0005)

    def cpu_seconds(self):
        with open(f"/proc/{self.process.pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def resident_mb(self):
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
        return 0

    def open_full_garden(self):
        self.ask({"cmd": "advance", "ms": 2000})  # past the splash
        answer = self.ask({"cmd": "dev", "member": "useGarden", "args": [full_garden()]})
        if not answer["ok"]:
            sys.exit(f"useGarden: {answer}")
        if not self.ask({"cmd": "click", "action": "enter"})["ok"]:
            sys.exit("no start button on the menu")
        self.ask({"cmd": "advance", "ms": 1500})
        if self.ask({"cmd": "state"}).get("mode") != "garden":
            sys.exit("not in the garden")

    def close(self):
        self.ask({"cmd": "window", "event": "close"})
        self.process.wait(timeout=20)


def start_times(binary, display, path, work, runs):
    """Start to first frame and to the first answer over several starts of the game (its save there)."""
    data = os.path.join(work, f"data-{path}")
    prepared_store(data)
    firsts, answers = [], []
    for _ in range(runs):
        game = Game(binary, data, display, path)
        first, answered = game.first_frame_ms()
        game.close()
        firsts.append(first)
        answers.append(answered)
    return firsts, answers


def measure_path(binary, display, path, cpu_seconds, work):
    data = os.path.join(work, f"data-{path}")
    prepared_store(data)
    game = Game(binary, data, display, path)
    game.first_frame_ms()
    game.open_full_garden()
    before, clock = game.cpu_seconds(), time.monotonic()
    time.sleep(cpu_seconds)
    share = (game.cpu_seconds() - before) / (time.monotonic() - clock)
    game.ask({"cmd": "screenshot", "path": os.path.join(work, f"garden-{path}.png")})
    game.close()
    return share


def play(binary, display, seconds, work):
    data = os.path.join(work, "data-play")
    prepared_store(data)
    game = Game(binary, data, display, "auto")
    game.first_frame_ms()
    game.open_full_garden()
    for _ in range(seconds):
        game.ask({"cmd": "dev", "member": "botStep"})
        game.ask({"cmd": "advance", "ms": 1000})
    rss = game.resident_mb()
    game.close()
    return rss


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--cpu-seconds", type=float, default=30)
    parser.add_argument("--play-seconds", type=int, default=600)
    parser.add_argument("--paths", default="surface,gpu")
    parser.add_argument("--starts", type=int, default=7)
    parser.add_argument("--now", help="local ISO time to start the game at, e.g. 2027-01-20T22:00:00 "
                                      "(fireflies come out at night)")
    args = parser.parse_args()
    global NOW
    NOW = args.now
    if not shutil.which("Xvfb"):
        print("SKIP: Xvfb is not installed")
        return
    server, display = start_display()
    work = tempfile.mkdtemp(prefix="sproutle-window-bench-")
    try:
        for path in args.paths.split(","):
            firsts, answers = start_times(args.binary, display, path, work, args.starts)
            share = measure_path(args.binary, display, path, args.cpu_seconds, work)
            print(f"window {path:8s} start to first frame median {statistics.median(firsts):6.1f} ms, "
                  f"least {min(firsts):6.1f} ms over {len(firsts)} starts (goal <= 100); "
                  f"to the first answer median {statistics.median(answers):6.1f} ms   "
                  f"CPU with the full garden open {share:.3f} of a core over {args.cpu_seconds:.0f} s"
                  + (" (goal <= 0.05)" if path == "surface" else ""))
            sys.stdout.flush()
        if args.play_seconds > 0:
            rss = play(args.binary, display, args.play_seconds, work)
            print(f"window resident memory after {args.play_seconds} s of play: {rss:.1f} MB (goal <= 60)")
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
