#!/usr/bin/env python3
"""The game against the local HTTPS test service, over real HTTPS on loopback: headless game
processes on their own data folders share a player key, survive a misbehaving service, close
without hanging, take a newer seasons file and send the daily hello once per UTC day.

usage: network.py SPROUTLE_BINARY OUT_DIR
"""
import json
import os
import shutil
import sqlite3
import ssl
import subprocess
import sys
import time
import urllib.request

BIN = os.path.abspath(sys.argv[1])
OUT = os.path.join(os.path.abspath(sys.argv[2]), "e2e-network")
SERVICE_BIN = os.path.join(os.path.dirname(BIN), "sproutle-test-service")
HERE = os.path.dirname(os.path.abspath(__file__))
MAKE_CERTS = os.path.join(HERE, "..", "service", "make_certs.sh")
WALLET = "tavimo.tm.sproutle"
KEY = "tk_0123456789abcdefghjk"
NOW = "2027-01-20T10:00:00"  # winter
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, flush=True)
    return condition


class Service:
    def __init__(self, seasons=None):
        args = [SERVICE_BIN, "--cert", CERTS + "/server.pem", "--key", CERTS + "/server.key"]
        if seasons:
            args += ["--seasons", seasons]
        self.process = subprocess.Popen(args, stdout=subprocess.PIPE, text=True)
        self.url = self.process.stdout.readline().strip()
        self.context = ssl.create_default_context(cafile=CERTS + "/ca.pem")

    def call(self, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        try:
            with urllib.request.urlopen(self.url + path, data=data, context=self.context, timeout=10) as answer:
                return json.loads(answer.read())
        except urllib.error.HTTPError:
            return None

    def mode(self, mode, slow_ms=0):
        self.call("/control", {"mode": mode, "slowMs": slow_ms})

    def received(self, path):
        return [entry for entry in self.call("/control/log") if entry["path"] == path]

    def syncs(self):
        return [json.loads(entry["body"]) for entry in self.received("/api/sync")]

    def account(self, player):
        return self.call("/control/account?player=" + player)

    def stop(self):
        self.process.terminate()
        self.process.wait()


def folder(name, values=None):
    """A data folder whose store already holds `values` and a device id of its own (the headless
    platform's random bytes are repeatable, so every folder would otherwise make the same one)."""
    device = "".join(c for c in name.lower() if c.isalnum())
    values = dict({"tavimo.device": (device + "000000000000")[:12]}, **(values or {}))
    path = os.path.join(OUT, name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path, mode=0o700)
    db = sqlite3.connect(os.path.join(path, "store.sqlite3"))
    db.execute("CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT NOT NULL)")
    for key, value in values.items():
        db.execute("INSERT INTO kv VALUES (?, ?)", (key, value if isinstance(value, str) else json.dumps(value)))
    db.commit()
    db.close()
    os.chmod(os.path.join(path, "store.sqlite3"), 0o600)
    return path


def stored(path, key):
    db = sqlite3.connect(os.path.join(path, "store.sqlite3"))
    row = db.execute("SELECT value FROM kv WHERE key = ?", (key,)).fetchone()
    db.close()
    return row[0] if row else None


def wallet(path):
    return json.loads(stored(path, WALLET) or "null")


def put(path, key, value):
    db = sqlite3.connect(os.path.join(path, "store.sqlite3"))
    db.execute("INSERT OR REPLACE INTO kv VALUES (?, ?)", (key, value if isinstance(value, str) else json.dumps(value)))
    db.commit()
    db.close()


def record(gems, pend, synced=False, seq=0, inv=(), seasons=None):
    return {"v": 1, "gems": gems, "inv": list(inv), "eq": {}, "fx": "auto",
            "daily": {"last": "", "step": 0, "total": 0}, "seasons": seasons or {},
            "pend": pend, "synced": synced, "seq": seq}


def with_key(values, key=KEY):
    return dict(values, **{"tavimo.player": key, "tavimo.keyon": "1"})


class Game:
    def __init__(self, service, path, ca=None, now=NOW, automation=True, env=None):
        args = [BIN, "--headless", "--data-dir", path, "--service-url", service.url,
                "--ca-file", ca or CERTS + "/ca.pem", "--now", now]
        if automation:
            args.append("--automation")
        self.process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                        env=dict(os.environ, **(env or {})))

    def send(self, command):
        self.process.stdin.write(json.dumps(command) + "\n")
        self.process.stdin.flush()
        return json.loads(self.process.stdout.readline())

    def advance(self, ms):
        return self.send({"cmd": "advance", "ms": ms})

    def settle(self):
        answer = self.send({"cmd": "network"})
        check(answer.get("pending") == 0, "requests still in flight: %s" % answer)

    def window(self, event):
        return self.send({"cmd": "window", "event": event})

    def close(self):
        started = time.monotonic()
        self.window("close")
        self.process.stdin.close()
        self.process.wait(timeout=20)
        return time.monotonic() - started


def run_until_first_sync(service, path, **kwargs):
    game = Game(service, path, **kwargs)
    game.advance(1300)  # the first sync goes 1200 ms after start when the key is active
    game.settle()
    game.close()


def two_devices_share_a_key(service):
    winter = {"winter-2027": {"pts": 40, "free": [0], "prem": []}}
    a = folder("device-a", with_key({WALLET: record(30, 30, inv=["candy-garden"], seasons=winter)}))
    b = folder("device-b", with_key({WALLET: record(20, 20, seasons={"winter-2027": {"pts": 55, "free": [1], "prem": []}})}))
    run_until_first_sync(service, a)
    run_until_first_sync(service, b)
    run_until_first_sync(service, a)
    check(service.account(KEY)["gems"] == 50, "the account holds both devices' gems once: %s" % service.account(KEY))
    for name, path in (("a", a), ("b", b)):
        w = wallet(path)
        check(w["gems"] == 50 and w["pend"] == 0, "device %s has 50 gems, none pending: %s" % (name, w))
        check("candy-garden" in w["inv"], "device %s has the look bought on a" % name)
        progress = w["seasons"]["winter-2027"]
        check(progress["pts"] == 55 and sorted(progress["free"]) == [0, 1], "device %s unites claims: %s" % (name, progress))

    # Gems earned on each device (while offline) arrive on both, counted once.
    for path, earned in ((a, 5), (b, 7)):
        w = wallet(path)
        w["gems"] += earned
        w["pend"] += earned
        put(path, WALLET, w)
    for path in (a, b, a):
        run_until_first_sync(service, path)
    check(service.account(KEY)["gems"] == 62, "the account counts 62: %s" % service.account(KEY))
    check(wallet(a)["gems"] == 62 and wallet(b)["gems"] == 62, "both devices show 62")


def services_state(game):
    return game.send({"cmd": "state"}).get("services") or {}


def open_key_tab(game):
    game.advance(2000)  # past the splash (and the daily gift panel, when it opens)
    game.send({"cmd": "click", "action": "shop"})
    game.advance(400)
    game.send({"cmd": "click", "action": "tab", "arg": "key"})
    game.advance(400)


def type_key(game, text):
    """Focuses the key field, left of "Use my key" on the same row, and types into it."""
    button = [b for b in game.send({"cmd": "buttons"})["buttons"] if b["action"] == "usekey"]
    if not check(button, "the key field's row is on screen"):
        return
    game.send({"cmd": "pointer", "x": button[0]["x"] / 2, "y": button[0]["y"] + button[0]["h"] / 2})
    game.send({"cmd": "text", "text": text})


def display_form(key):
    return "TAV-" + "-".join(key[3:][i:i + 5] for i in range(0, 20, 5)).upper()


def join_with_the_key_tab(service):
    """A third device types the shared key in its display form, with a no-break space."""
    path = folder("device-c", {WALLET: record(100, 0, synced=True, seq=4)})
    account = service.account(KEY)["gems"]
    game = Game(service, path)
    open_key_tab(game)
    type_key(game, display_form(KEY).replace("-", "\u00a0", 1))  # a no-break space after TAV
    game.send({"cmd": "click", "action": "usekey"})
    game.settle()
    toasts = services_state(game).get("toasts", [])
    check("Welcome back! Your things from that key are here." in toasts, "the join's toast: %s" % toasts)
    game.close()
    check(stored(path, "tavimo.player") == KEY and stored(path, "tavimo.keyon") == "1", "the joined key is this device's")
    check(wallet(path)["gems"] == account + 100, "the device keeps its own 100 gems: %s" % wallet(path))
    check(service.account(KEY)["gems"] == account + 100, "and the account gains them once")

    # An unknown key: its toast, and the key and flag stay as they were.
    path = folder("device-d", {WALLET: record(3, 3)})
    game = Game(service, path)
    open_key_tab(game)
    type_key(game, "TAV-ZZZZZ-ZZZZZ-ZZZZZ-ZZZZZ")
    game.send({"cmd": "click", "action": "usekey"})
    game.settle()
    toasts = services_state(game).get("toasts", [])
    check("That key was not found. Check it and try again." in toasts, "the unknown key's toast: %s" % toasts)
    # A join while a sync runs.
    service.mode("normal", 1500)
    game.send({"cmd": "click", "action": "makekey"})
    game.send({"cmd": "click", "action": "tab", "arg": "key"})
    type_key(game, display_form(KEY))
    game.send({"cmd": "click", "action": "usekey"})
    toasts = services_state(game).get("toasts", [])
    check("No connection right now. Try again in a moment." in toasts, "a join during a sync: %s" % toasts)
    game.settle()
    service.mode("normal")
    game.close()
    check(stored(path, "tavimo.player") != KEY, "the unknown key and the refused join left the key")


def failures_leave_the_record_as_it_was(service):
    for mode in ("fail", "drop", "broken", "nogems", "noinv", "untrusted"):
        path = folder("failing-" + mode, with_key({WALLET: record(40, 12, synced=True, seq=3)}))
        before = stored(path, WALLET)
        service.mode("normal" if mode == "untrusted" else mode)
        sent = len(service.syncs())
        run_until_first_sync(service, path, ca=CERTS + "/other-ca.pem" if mode == "untrusted" else None)
        check(stored(path, WALLET) == before, "%s: the wallet record is byte for byte as it was" % mode)
        if mode == "untrusted":
            check(len(service.syncs()) == sent, "untrusted: nothing reached the service")
        service.mode("normal")
        run_until_first_sync(service, path)
        retried = service.syncs()[-1]
        check(retried["delta"] == 12 and retried["seq"] == 4, "%s: the next sync sends the same pend: %s" % (mode, retried))
        check(wallet(path)["pend"] == 0, "%s: then settled" % mode)


def hides_sync_only_when_something_changed(service):
    path = folder("hiding", with_key({WALLET: record(10, 10)}))
    service.mode("fail")
    game = Game(service, path)
    game.advance(100)
    before = len(service.syncs())
    for _ in range(2):  # until the first successful sync, every hide syncs
        game.window("hide")
        game.settle()
        game.window("show")
    service.mode("normal")
    game.window("hide")
    game.settle()
    game.window("show")
    check(len(service.syncs()) == before + 3, "three hides, three syncs: %d" % (len(service.syncs()) - before))
    game.window("hide")  # nothing changed since
    game.settle()
    check(len(service.syncs()) == before + 3, "a hide with nothing changed sends nothing")
    game.close()


def closing_after_a_hide_lets_the_sync_finish(service):
    closing_key = "tk_cccccccccccccccccccc"
    path = folder("closing", with_key({WALLET: record(25, 25)}, key=closing_key))
    service.mode("normal", 700)
    game = Game(service, path)
    game.advance(100)
    before = len(service.syncs())
    game.window("hide")
    seconds = game.close()
    check(seconds < 3, "closing took %.1f s" % seconds)
    check(len(service.syncs()) == before + 1, "the service received the hide's sync")
    check((service.account(closing_key) or {}).get("gems") == 25, "and applied it")
    # A service that takes longer than the grace: closing still ends.
    service.mode("normal", 10000)
    path = folder("closing-slow", with_key({WALLET: record(5, 5)}, key="tk_ssssssssssssssssssss"))
    game = Game(service, path)
    game.advance(100)
    game.window("hide")
    seconds = game.close()
    check(seconds < 4.5, "closing with a stuck request took %.1f s" % seconds)
    service.mode("normal")


def seasons_refresh():
    builtin = None
    seasons_path = os.path.join(OUT, "seasons.json")
    service = Service(seasons=seasons_path)
    try:
        cases = [("2026-12-10", True), ("2026-11-28", False), ("2026-10-01", False), (None, False)]
        for edition, taken in cases:
            path = folder("seasons-%s" % edition)
            file = {"v": 1, "updated": edition or "2030-01-01", "seasons": [
                {"id": "winter", "name": "Frost Fest", "kind": "base", "from": "12-01", "to": "02-28",
                 "motif": "snowflake", "particles": "snow", "tagline": "Crisp and bright",
                 "palette": {"base": "#5b8fd6", "deep": "#1c2f5c", "light": "#e8f4ff", "accent": "#9fd8ff", "glow": "#ffffff"}}]}
            text = json.dumps(file) if edition else '{"v": 1, "updated": "2030-01-01", "seasons": [{"id": "X"}]}'
            with open(seasons_path, "w") as out:
                out.write(text)
            run_until_first_sync(service, path)
            check((stored(path, "tavimo.seasons") == text) == taken, "seasons edition %s stored: %s" % (edition, taken))
            game = Game(service, path)
            game.advance(100)
            shown = " ".join(t["text"] for t in game.send({"cmd": "texts"}).get("texts", []))
            game.close()
            check(("Frost Fest" in shown) == taken, "edition %s used on the menu: %s" % (edition, taken))
    finally:
        service.stop()


def daily_hello(service):
    path = folder("hello")

    def start(now, tz="UTC", automation=False):
        game = Game(service, path, now=now, automation=automation, env={"TZ": tz})
        game.process.stdin.close()
        game.process.wait(timeout=20)

    def pings():
        return [json.loads(entry["body"]) for entry in service.received("/api/hello")]

    before = len(pings())
    start("2027-01-10T09:00:00", automation=True)
    check(len(pings()) == before, "no hello under the automation driver")
    start("2027-01-10T09:00:00")
    start("2027-01-10T23:00:00")
    start("2027-01-11T08:00:00")
    sent = pings()[before:]
    check([p["n"] for p in sent] == [1, 0], "first start n=1, same day nothing, next day n=0: %s" % sent)
    check(sent and sent[0] == {"g": "sproutle", "p": "windows", "n": 1}, "the hello's fields: %s" % sent[:1])
    # West of Greenwich: an evening start and an after-midnight start on the same UTC date.
    before = len(pings())
    start("2027-01-12T20:00:00", tz="America/New_York")
    start("2027-01-13T00:30:00", tz="America/New_York")
    check(len(pings()) == before + 1, "one hello for one UTC date")
    put(path, "sproutle.debug", "1")
    start("2027-01-20T09:00:00")
    check(len(pings()) == before + 1, "no hello in developer mode")


def no_service_sends_nothing():
    path = folder("offline", with_key({WALLET: record(7, 7)}))
    game = subprocess.run([BIN, "--headless", "--data-dir", path, "--service-url", ""], timeout=20)
    check(game.returncode == 0, "a game without a service runs")
    check(stored(path, "tavimo.hello.sproutle") is None, "without a service no hello is counted")


def main():
    global CERTS
    shutil.rmtree(OUT, ignore_errors=True)
    os.makedirs(OUT)
    CERTS = os.path.join(OUT, "certs")
    subprocess.run(["bash", MAKE_CERTS, CERTS], check=True)
    service = Service()
    probe = Game(service, folder("probe"))
    running = (probe.send({"cmd": "state"}).get("services") or None) is not None
    probe.close()
    if not running:
        service.stop()
        print("skipped: this build runs without the player services")
        sys.exit(77)  # reported as skipped
    try:
        for test in (two_devices_share_a_key, join_with_the_key_tab, failures_leave_the_record_as_it_was,
                     hides_sync_only_when_something_changed, closing_after_a_hide_lets_the_sync_finish,
                     daily_hello):
            print("==", test.__name__, flush=True)
            test(service)
    finally:
        service.stop()
    print("== seasons_refresh", flush=True)
    seasons_refresh()
    print("== no_service_sends_nothing", flush=True)
    no_service_sends_nothing()
    if failures:
        print("%d checks failed" % len(failures))
        sys.exit(1)
    print("ok")


if __name__ == "__main__":
    main()
