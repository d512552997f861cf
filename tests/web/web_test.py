#!/usr/bin/python3
"""Plays the browser build in headless Chromium as a phone with a touch screen.

Serves build/web on 127.0.0.1 for a bounded time, opens it at 412x915 CSS pixels, 2.6 pixels to
the point and touch on, and checks from what the page shows and writes to its console (the
runner's trace, asked for with ?trace=1):
  1. the download bar fills, the loading scene and then the before-play HUD show, and nothing is
     written to the console as an error;
  2. a touch tap on TAP TO START starts the run, and touch swipes answer the tutorial's prompts
     in order;
  3. gold and CurrentLevel are in the browser's storage and survive a reload;
  4. hiding the page sends the app to the background and pauses the run (time scale 0);
  5. the frame time over 10 s of play (median, p99) and the bytes transferred;
  6. a second tab of the game says it saves nothing (the first one holds the saves);
  7. in that tab, a stand-in notch (?safe-area=...) reaches the game through the page's safe-area
     reading, and over the win panel (?panel=PanelWin) a finger's tap asks for a rewarded video:
     the advert card shows, its close button sits inside the notch's insets, and closing it after
     the countdown pays the reward.
Pictures go to the output folder. Every wait is bounded; the last line says PASS or FAIL.
Uses Debian's chromium, chromium-driver and python3-selenium (scripts/install-web-deps).
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

WIDTH, HEIGHT, RATIO = 412, 915, 2.6
DATA_FOLDER = "/home/web_user/.local/share/laneblade"

# What each tutorial prompt asks for.
ANSWERS = {"TutTouchLeft": "left", "TutTouchRight": "right", "TutJump": "up",
           "TutSlide": "down", "TutJumpBack": "down", "TutTabToAttack": "tap"}

# Collects the page's console before any of its scripts run, so nothing is missed.
CONSOLE_HOOK = """
window.__lines = []; window.__errors = []; window.__warnings = [];
(function () {
  var keep = function (list, original) {
    return function () {
      var text = Array.prototype.map.call(arguments, String).join(' ');
      list.push(text);
      return original.apply(console, arguments);
    };
  };
  console.log = keep(window.__lines, console.log);
  console.info = keep(window.__lines, console.info);
  console.error = keep(window.__errors, console.error);
  console.warn = keep(window.__warnings, console.warn);
  window.addEventListener('error', function (e) { window.__errors.push('uncaught: ' + e.message); });
  window.addEventListener('unhandledrejection', function (e) {
    window.__errors.push('unhandled rejection: ' + e.reason);
  });
  document.addEventListener('visibilitychange', function () {
    window.__lines.push('visibility ' + document.visibilityState);
  });
})();
"""

# A player who has finished the tutorial (the pause button, and so the pause on leaving, only
# comes after it): written into the browser's storage while the game is not running.
MARK_TUTORIAL_DONE = """
var done = arguments[arguments.length - 1], path = arguments[1];
var open = indexedDB.open(arguments[0]);
open.onerror = function () { done('cannot open the storage'); };
open.onsuccess = function () {
  var store = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
  var get = store.get(path);
  get.onsuccess = function () {
    var entry = get.result;
    if (!entry) { done('no settings in the storage'); return; }
    // As text: a round trip through JavaScript numbers would turn the stored 1.0 into 1.
    var text = new TextDecoder().decode(entry.contents).replace(/"IsDoneTutorial":\s*\d+,?/, '');
    text = text.replace(/^\s*\{/, '{"IsDoneTutorial":1,').replace(/,\s*\}\s*$/, '}');
    entry.contents = new TextEncoder().encode(text);
    entry.timestamp = new Date();
    var put = store.put(entry, path);
    put.onsuccess = function () { done(''); };
    put.onerror = function () { done('cannot write the storage'); };
  };
};
"""
# The second tab's stand-in notch, in CSS pixels (left, top, right, bottom).
NOTCH = (0, 48, 16, 34)

OUTSIDE_THE_GAME = "no-game-here"  # a page of the same origin (the server answers 404)

READ_SAVES = """
var done = arguments[arguments.length - 1];
var open = indexedDB.open(arguments[0]);
open.onerror = function () { done(null); };
open.onsuccess = function () {
  var db = open.result;
  if (!db.objectStoreNames.contains('FILE_DATA')) { done(null); return; }
  var get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(arguments[1]);
  get.onsuccess = function () {
    var entry = get.result;
    done(entry && entry.contents ? new TextDecoder().decode(entry.contents) : null);
  };
  get.onerror = function () { done(null); };
}.bind(null, arguments[0], arguments[1]);
"""


class Failure(Exception):
    pass


class Page:
    """The game's tab: its console lines, the trace among them, and touches."""

    def __init__(self, driver):
        self.driver = driver
        self.lines = []
        self.errors = []
        self.warnings = []
        self.trace = []

    def drain(self):
        got = self.driver.execute_script(
            "return window.__lines ? [__lines.splice(0), __errors.splice(0), __warnings.splice(0)]"
            " : [[], [], []]")
        lines, errors, warnings = got
        self.errors += errors
        self.warnings += warnings
        for line in lines:
            self.lines.append(line)
            if line.startswith("{"):
                try:
                    self.trace.append(json.loads(line))
                except ValueError:
                    pass

    def wait(self, what, found, seconds):
        """Polls until found() returns something true; fails naming `what` after `seconds`."""
        end = time.monotonic() + seconds
        while True:
            self.drain()
            value = found()
            if value:
                return value
            if time.monotonic() > end:
                raise Failure(f"no {what} within {seconds:.0f} s")
            time.sleep(0.05)

    def event(self, name, arg=None, after=0):
        for i, line in enumerate(self.trace[after:], after):
            if line.get("kind") == "event" and line.get("name") == name and (
                    arg is None or line.get("arg") == arg):
                return i + 1  # where to look from next
        return 0

    def kind(self, kind, after=0, **fields):
        for i, line in enumerate(self.trace[after:], after):
            if line.get("kind") == kind and all(line.get(k) == v for k, v in fields.items()):
                return i + 1
        return 0

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": kind, "touchPoints": points})

    def tap(self, x, y):
        self.touch("touchStart", x, y)
        time.sleep(0.05)
        self.touch("touchEnd", x, y)

    def swipe(self, direction):
        # A finger's flick: about 150 points over about 0.2 s, spread over several frames.
        dx, dy = {"left": (-1, 0), "right": (1, 0), "up": (0, -1), "down": (0, 1)}[direction]
        x, y = WIDTH * 0.5, HEIGHT * 0.55
        self.touch("touchStart", x, y)
        for step in range(1, 7):
            time.sleep(0.035)
            self.touch("touchMove", x + dx * 25 * step, y + dy * 25 * step)
        time.sleep(0.035)
        self.touch("touchEnd", x + dx * 150, y + dy * 150)

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
                "type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})
            time.sleep(0.05)

    def shot(self, folder, name):
        path = os.path.join(folder, name)
        self.driver.save_screenshot(path)
        return path


def picture_has_content(path):
    """Not blank: many colours, not one flat fill."""
    from PIL import Image
    image = Image.open(path).convert("RGB").resize((103, 229))
    colours = image.getcolors(maxcolors=1 << 16)
    return colours is not None and len(colours) > 200


def shows_advert_card(path):
    """The card's video stand-in, an orange-to-purple gradient, fills the middle of the screen."""
    from PIL import Image
    image = Image.open(path).convert("RGB")
    w, h = image.size
    middle = image.crop((w // 4, h // 3, 3 * w // 4, 2 * h // 3)).resize((40, 40))
    warm = sum(1 for r, g, b in middle.getdata() if r > 120 and r > g + 40 and b < r + 10)
    return warm > 0.6 * 40 * 40


def start_server(root, seconds):
    server = subprocess.Popen(
        [sys.executable, os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "web-serve"),
         "--root", root, "--host", "127.0.0.1", "--port", "0", "--seconds", str(seconds)],
        stdout=subprocess.PIPE, text=True)
    first = server.stdout.readline()
    if "http://" not in first:
        server.kill()
        raise Failure("the local server did not start")
    return server, first.split()[-1]


def open_browser(user_data):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for arg in ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--no-first-run", "--disable-quic", "--disable-dev-shm-usage",
                f"--user-data-dir={user_data}", f"--window-size={WIDTH},{HEIGHT}"]:
        options.add_argument(arg)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses to run as root with it
    options.add_experimental_option("mobileEmulation", {
        "deviceMetrics": {"width": WIDTH, "height": HEIGHT, "pixelRatio": RATIO, "touch": True},
        "userAgent": "Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 "
                     "(KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36"})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(executable_path="/usr/bin/chromedriver"),
                              options=options)
    driver.set_script_timeout(20)
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": CONSOLE_HOOK})
    return driver


def browser_errors(driver):
    # What the browser itself reports (a failed request, a script that did not parse); the page
    # the test opens outside the game to edit the storage is missing on purpose.
    return [entry["message"] for entry in driver.get_log("browser")
            if entry["level"] == "SEVERE" and OUTSIDE_THE_GAME not in entry["message"]
            and "/favicon.ico" not in entry["message"]]  # that page's icon, not the game's


def answer_prompts(page, seconds, report, looked):
    """Answers each tutorial prompt that opens in the trace from `looked` on, for `seconds`.
    Returns the prompts answered and where to look from next time."""
    answered = []
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        page.drain()
        for i in range(looked, len(page.trace)):
            line = page.trace[i]
            if line.get("kind") == "event" and line.get("name") in ANSWERS and line.get("arg") is True:
                name = line["name"]
                gesture = ANSWERS[name]
                if gesture == "tap":
                    page.tap(WIDTH * 0.5, HEIGHT * 0.5)
                else:
                    page.swipe(gesture)
                page.wait(f"{name} closing after a {gesture}",
                          lambda: page.event(name, False, i), 10)
                answered.append(name)
                report(f"prompt {name}: answered with a touch {gesture}")
        looked = len(page.trace)
        time.sleep(0.05)
    return answered, looked


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default="build/web")
    parser.add_argument("--out", default="build/web-test")
    parser.add_argument("--timeout", type=float, default=600, help="the server's lifetime")
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    lines = []

    def report(text):
        print("web-test: " + text, flush=True)
        lines.append(text)

    server, url = start_server(os.path.abspath(args.root), args.timeout)
    user_data = tempfile.mkdtemp(prefix="web-test-chromium-")
    driver = None
    page = None
    ok = False
    try:
        driver = open_browser(user_data)
        page = Page(driver)
        started = time.monotonic()
        driver.get(url + "?trace=1")

        # 1. Download bar, loading scene, before-play HUD, no console error.
        fills = set()

        def bar_done():
            fills.add(driver.execute_script(
                "var f = document.getElementById('download-fill'); return f ? f.style.width : ''"))
            return page.kind("scene", name="Loading")
        page.wait("loading scene", bar_done, 60)
        first = page.wait("first-frame line", lambda: next(
            (l for l in page.lines if "first frame" in l), None), 30)
        first_ms = int(first.split("first frame ")[1].split()[0])
        if "100%" not in fills:
            raise Failure(f"the download bar never filled (saw {sorted(fills)})")
        if driver.execute_script("return getComputedStyle(document.getElementById('download')).display") != "none":
            raise Failure("the download bar is still up over the game")
        report(f"download bar filled ({len(fills)} widths seen); first frame {first_ms} ms "
               "after navigation")
        page.shot(out, "1-loading.png")
        gameplay = page.wait("GamePlay scene", lambda: page.kind("scene", name="GamePlay"), 60)
        page.wait("before-play HUD settled", lambda: page.kind("spawner", gameplay, what="spawned"), 30)
        time.sleep(1.0)  # the loading curtain's fade and the HUD's slide-in
        hud = page.shot(out, "2-before-play.png")
        if not picture_has_content(hud):
            raise Failure("the before-play screen is blank: " + hud)
        quality = next((l for l in page.lines if "Quality level" in l), "no quality line")
        report("before-play HUD shown; " + quality.lstrip("I ").strip())

        # Turned to landscape and back: the canvas follows, its pixels at one ratio to its size.
        def canvas():
            return driver.execute_script(
                "var c = document.getElementById('canvas');"
                "return [c.width, c.height, c.clientWidth, c.clientHeight, window.devicePixelRatio]")

        def fits(width, height):
            w, h, cw, ch, _ = canvas()
            return (cw, ch) == (width, height) and abs(w / cw - h / ch) < 0.02 and w >= cw
        for width, height, name in ((HEIGHT, WIDTH, "landscape"), (WIDTH, HEIGHT, "portrait")):
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": RATIO, "mobile": True,
                "screenOrientation": {"type": name + "Primary", "angle": 90 if width > height else 0}})
            box = (min(width, round(height * 0.5625)), height) if width > height else (width, height)
            page.wait(f"the canvas following the turn to {name}", lambda: fits(*box), 10)
            if name == "landscape":
                time.sleep(0.5)
                page.shot(out, "2-landscape.png")
        w, h, cw, ch, dpr = canvas()
        report(f"turned to landscape and back: the canvas follows ({cw}x{ch} points drawn at "
               f"{w}x{h} pixels; the device has {dpr} to the point)")
        sound_before = driver.execute_script(
            "return !!(window.Module && Module.SDL2 && Module.SDL2.audioContext)")

        # 2. Tap TAP TO START with a finger, then answer the prompts with swipes. The button sits
        # 270 reference pixels above the bottom, centred (game/content/ui/GamePlayHud.cpp), on the
        # 1080x1920 canvas fitted to the screen.
        scale = min(WIDTH / 1080.0, HEIGHT / 1920.0)
        mark = len(page.trace)
        page.tap(WIDTH * 0.5, HEIGHT - 270 * scale)
        page.wait("TabToStart after the tap", lambda: page.event("TabToStart", after=mark), 10)
        sound = driver.execute_script(
            "var c = Module.SDL2 && Module.SDL2.audioContext; return c ? c.state : 'none'")
        if sound_before:
            raise Failure("a sound context was made before the first touch")
        report(f"touch tap on TAP TO START posted TabToStart; sound context after it: {sound}")
        page.wait("ReadyCamera (the run starts)", lambda: page.event("ReadyCamera", after=mark), 30)
        page.wait("the first prompt", lambda: page.event("TutTouchLeft", True, mark), 60)
        answered, looked = answer_prompts(page, 1.0, report, mark)
        frame_started = time.monotonic()
        driver.execute_script("""
          window.__frames = []; window.__measuring = true;
          (function tick(t) { if (!window.__measuring) return; __frames.push(t);
                              requestAnimationFrame(tick); })(performance.now());""")
        more, looked = answer_prompts(page, 12.0, report, looked)
        answered += more
        frames = driver.execute_script("window.__measuring = false; return window.__frames")
        page.shot(out, "3-running.png")
        if answered[:3] != ["TutTouchLeft", "TutTouchRight", "TutJump"]:
            raise Failure(f"the first prompts answered were {answered}, not left, right, jump")
        report(f"tutorial prompts answered in order by touch swipes: {', '.join(answered)}")
        steps = [b - a for a, b in zip(frames, frames[1:])]
        steps.sort()
        median = statistics.median(steps)
        p99 = steps[min(len(steps) - 1, int(len(steps) * 0.99))]
        played = time.monotonic() - frame_started
        report(f"frame time over {played:.0f} s of play: median {median:.1f} ms "
               f"({1000 / median:.0f} fps), p99 {p99:.1f} ms, {len(steps)} frames")

        # 5 (size). What the page took over the wire, compressed as served.
        sizes = driver.execute_script("""
          var all = performance.getEntriesByType('navigation').concat(
              performance.getEntriesByType('resource'));
          return all.map(function (e) { return [e.name.split('/').pop().split('?')[0] || 'index.html',
                                                e.transferSize, e.decodedBodySize,
                                                Math.round(e.responseEnd)]; });""")
        wire = sum(s[1] for s in sizes)
        report("transferred " + ", ".join(f"{n or 'index.html'} {t / 1e6:.2f} MB (in by {end} ms)"
                                          for n, t, _, end in sizes)
               + f"; {wire / 1e6:.2f} MB in all ({sum(s[2] for s in sizes) / 1e6:.2f} MB unpacked)")

        # 3. Gold and CurrentLevel reach the browser's storage and survive a reload. Checked while
        # the next prompt holds the game still, so no coin is picked up in between.
        page.wait("the next prompt (the game held still)",
                  lambda: next((True for l in page.trace[looked:] if l.get("kind") == "event"
                                and l.get("name") in ANSWERS and l.get("arg") is True), None), 90)

        def latest_gold():
            values = [l["value"] for l in page.trace
                      if l.get("kind") == "setting" and l.get("key") == "Gold"]
            return values[-1] if values else None

        def stored():
            text = driver.execute_async_script(READ_SAVES, DATA_FOLDER,
                                               DATA_FOLDER + "/settings.json")
            saved = json.loads(text) if text else {}
            return saved if saved.get("Gold") == latest_gold() else None
        if latest_gold() is None:
            raise Failure("no gold was picked up during the run")
        saved = page.wait("the last gold in IndexedDB", stored, 20)
        gold, level = saved["Gold"], saved.get("CurrentLevel")
        page.trace.clear()
        page.lines.clear()
        driver.refresh()
        page.wait("GamePlay scene after the reload", lambda: page.kind("scene", name="GamePlay"), 60)
        loaded = json.loads(driver.execute_script(
            "return FS.readFile(arguments[0] + '/settings.json', {encoding: 'utf8'})", DATA_FOLDER))
        rewrote = [l["key"] for l in page.trace if l.get("kind") == "setting"
                   and l.get("key") in ("FirstPlay", "CurrentLevel", "Gold")]
        if loaded.get("Gold") != gold or loaded.get("CurrentLevel") != level or rewrote:
            raise Failure(f"after the reload the game has Gold {loaded.get('Gold')} and CurrentLevel "
                          f"{loaded.get('CurrentLevel')} (had {gold} and {level}); rewritten: {rewrote}")
        report(f"Gold {gold} and CurrentLevel {level} survived a reload (kept in IndexedDB)")

        # 4. A hidden page is an app in the background: the run pauses.
        page.drain()
        browser_said = browser_errors(driver)
        driver.get(url + OUTSIDE_THE_GAME)
        why = driver.execute_async_script(MARK_TUTORIAL_DONE, DATA_FOLDER,
                                          DATA_FOLDER + "/settings.json")
        if why:
            raise Failure("could not mark the tutorial done: " + why)
        page.trace.clear()
        driver.get(url + "?trace=1")
        page.wait("before-play HUD of a player past the tutorial",
                  lambda: page.kind("spawner", what="spawned"), 60)
        time.sleep(1.0)
        mark = len(page.trace)
        page.click(WIDTH * 0.5, HEIGHT - 270 * scale)  # the mouse plays too
        page.wait("TabToStart after a mouse click", lambda: page.event("TabToStart", after=mark), 10)
        report("a mouse click on TAP TO START posted TabToStart")
        page.wait("the run after the reload", lambda: page.event("ReadyCamera", after=mark), 30)
        game_tab = driver.current_window_handle
        mark = len(page.trace)
        driver.switch_to.new_window("tab")
        time.sleep(0.5)  # the hidden tab can say nothing until it is back
        driver.switch_to.window(game_tab)
        driver.execute_cdp_cmd("Page.bringToFront", {})
        page.wait("the page going hidden", lambda: "visibility hidden" in page.lines, 10)
        away = page.wait("app going to the background",
                         lambda: page.kind("app", mark, what="background"), 10)
        page.wait("time scale 0 after the page came back",
                  lambda: page.kind("time", away, timeScale=0.0), 10)
        page.shot(out, "4-paused.png")
        report("hiding the page sent the app to the background and paused the run (time scale 0)")

        # 6. A second tab of the game plays without saving, so it cannot undo the first one's
        # progress with its own.
        page.drain()
        browser_said += browser_errors(driver)
        driver.switch_to.new_window("tab")
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": CONSOLE_HOOK})
        second = Page(driver)
        notch = ",".join(str(v) for v in NOTCH)
        driver.get(url + f"?trace=1&safe-area={notch}&panel=PanelWin")
        said = second.wait("the second tab saying it saves nothing", lambda: next(
            (e for e in second.errors if "in use by another tab" in e), None), 60)
        second.wait("the second tab's gameplay scene",
                    lambda: second.kind("scene", name="GamePlay"), 60)
        report("a second tab plays without saving: " + said[:120])

        # 7. The stand-in notch reaches the game in the canvas's pixels, through the page's reading.
        w, h, cw, ch, _ = canvas()
        want = [v * w / cw for v in NOTCH]
        at = second.wait("the insets in the trace", lambda: next(
            (l["insets"] for l in second.trace if l.get("kind") == "screen"), None), 10)
        if any(abs(a - b) > 0.5 for a, b in zip(at, want)):
            raise Failure(f"the game got the insets {at}, not {want} for ?safe-area={notch}")
        # The win panel's video button: 250 units below the middle of the safe area, in a 900x1120
        # card 40 below it (game/content/ui/ResultPanelContent.cpp, PanelKit.cpp).
        left, top, right, bottom = NOTCH
        second.wait("the win panel's settled card",
                    lambda: second.kind("spawner", what="spawned"), 30)
        time.sleep(1.0)  # the card's pop-in, and the stand-in's video loading
        mark = len(second.trace)
        second.tap((left + WIDTH - right) / 2, (top + HEIGHT - bottom) / 2 + 250 * scale)
        second.wait("a rewarded video request after the tap",
                    lambda: second.kind("advert", mark, what="request"), 10)
        time.sleep(0.5)
        card = second.shot(out, "5-advert-card.png")
        if not shows_advert_card(card):
            raise Failure("no advert card after the request: " + card)
        second.wait("the video's reward", lambda: second.kind("advert", mark, what="rewarded"), 15)
        # The card's close button: 110 units in from the top right corner of the safe area. Without
        # the insets it would sit 48 points higher, out of this finger's reach.
        second.tap(WIDTH - right - 110 * scale, top + 110 * scale)
        second.wait("the card closing after a tap on its X",
                    lambda: second.kind("advert", mark, what="closed"), 10)
        second.wait("the reward paid", lambda: second.kind("advert", mark, what="paid"), 10)
        time.sleep(0.5)
        second.shot(out, "6-paid.png")
        report(f"?safe-area={notch} reached the game as {[round(v) for v in at]} pixels; a touch on "
               "the win panel's video button showed the advert card, and its X inside the insets "
               "closed it after the countdown and paid")
        second.drain()
        browser_said += [e for e in second.errors + browser_errors(driver)
                         if "in use by another tab" not in e]
        driver.close()
        driver.switch_to.window(game_tab)
        browser_said += [e for e in browser_errors(driver) if "in use by another tab" not in e]

        page.drain()
        errors = page.errors + browser_said + browser_errors(driver)
        if errors:
            raise Failure("console errors:\n  " + "\n  ".join(errors[:20]))
        report(f"no console error ({len(page.warnings)} warnings"
               + (": " + "; ".join(w[:120] for w in page.warnings[:3]) if page.warnings else "") + ")")
        report(f"took {time.monotonic() - started:.0f} s")
        ok = True
    except Failure as failure:
        report("FAILED: " + str(failure))
        if page is not None:
            try:
                page.shot(out, "failure.png")
                page.drain()
            except Exception:  # the browser may be gone
                pass
            tail = [l[:200] for l in page.lines[-15:]] + ["E " + e[:200] for e in page.errors[-5:]]
            report("last console lines:\n  " + "\n  ".join(tail))
    finally:
        if page is not None:
            with open(os.path.join(out, "console.txt"), "w") as f:
                f.write("\n".join(page.lines + ["ERROR " + e for e in page.errors]))
        if driver is not None:
            driver.quit()
        server.terminate()
        server.wait(timeout=10)
        shutil.rmtree(user_data, ignore_errors=True)
        with open(os.path.join(out, "report.txt"), "w") as f:
            f.write("\n".join(lines) + "\n")
    print("web-test: PASS" if ok else "web-test: FAIL", flush=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
