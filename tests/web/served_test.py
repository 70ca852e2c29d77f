#!/usr/bin/python3
"""The page's folder on a plain static server, as a school puts it (python3 -m http.server: a
Last-Modified date, no Cache-Control, the files ten days old), in Chromium: the folder answers with
the page, the page is an installable app, and it logs no error and no breach of its
Content-Security-Policy, served or opened from a file. A pupil who comes back after a new build has
it by the second load at the latest, and offline after that, whether the browser stayed open or was
closed between the loads. And the page's generator gives the same bytes wherever its inputs, its
output and its working folder lie.

    served_test.py PAGE
Exits 77 (a skip) when the page was not built, or Chromium, its driver or Selenium is missing; the
generator's check runs all the same.
"""
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

from browsers import chromium, need_chromium, need_page, need_selenium, wait

WEB = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
sys.path.insert(0, WEB)
import makepage  # noqa: E402

from browsers import LIMIT  # noqa: E402
DAY = 86400
FACE = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"


def has_fonttools():
    try:
        import fontTools  # noqa: F401
        return True
    except ImportError:
        return False


def check_same_bytes_anywhere():
    """makepage.py run on the same inputs, dated differently, from two places: the same files, byte
    for byte."""
    outputs = []
    with tempfile.TemporaryDirectory() as scratch:
        for place, age in (("one", 1), (os.path.join("two", "deeper"), 100)):
            inputs = os.path.join(scratch, place, "in")
            os.makedirs(inputs)
            for name in ("shell.html", "forms.js"):
                shutil.copy(os.path.join(WEB, "page", name), inputs)
            with open(os.path.join(inputs, "program.js"), "w") as f:
                f.write("console.log('a stand-in for the program');\n")
            with open(os.path.join(inputs, "icon-32.png"), "wb") as f:
                rows = [b"".join(bytes((x * 8, y * 8, 128)) for x in range(32)) for y in range(32)]
                f.write(makepage.png_rgb(32, 32, rows))
            for cue in ("pinpon.wav", "endpinpon.wav"):
                with open(os.path.join(inputs, cue), "wb") as f:
                    f.write(b"RIFF" + cue.encode())
            command = [sys.executable, os.path.join(WEB, "makepage.py"), "--shell", "in/shell.html",
                       "--forms", os.path.join(inputs, "forms.js"), "--program", "in/program.js",
                       "--icon", "in/icon-32.png", "--cue", "in/pinpon.wav", "--cue", os.path.join(inputs, "endpinpon.wav")]
            if os.path.exists(FACE) and has_fonttools():
                shutil.copy(FACE, inputs)
                with open(os.path.join(inputs, "licence.txt"), "w") as f:
                    f.write("The face's licence.\n")
                command += ["--font", "in/ipagp.ttf", "--font-licence", "in/licence.txt"]
            for name in os.listdir(inputs):
                os.utime(os.path.join(inputs, name), (time.time() - age * DAY,) * 2)
            out = os.path.join(scratch, place, "out-" + place.replace(os.sep, "-"))
            os.makedirs(out)
            subprocess.run(command + [os.path.join(out, "randomwalk.html")], cwd=os.path.join(scratch, place),
                           check=True)
            files = {}
            for name in sorted(os.listdir(out)):
                with open(os.path.join(out, name), "rb") as f:
                    files[name] = f.read()
            outputs.append(files)
    one, two = outputs
    assert sorted(one) == sorted(two), f"files {sorted(one)} and {sorted(two)}"
    differing = [name for name in one if one[name] != two[name]]
    assert not differing, f"{differing} differ between the two places"


class Browser:
    """Headless Chromium on a profile folder of its own that outlives it: closed and started again, as
    a pupil's browser is from one day to the next, it finds there the page's worker, its caches and
    its HTTP cache as it left them."""

    def __init__(self):
        self.profile = tempfile.TemporaryDirectory()
        self.d = None
        self.start()

    def start(self):
        self.d = chromium(logs=True, profile=self.profile.name)
        self.d.set_script_timeout(LIMIT)
        return self.d

    def restart(self):
        """The browser closed and started again; its new driver."""
        self.quit()
        return self.start()

    def quit(self):
        if self.d:
            self.d.quit()
            self.d = None

    def close(self):
        self.quit()
        self.profile.cleanup()


class Site:
    """A copy of the page's folder served by python3 -m http.server on a free port of 127.0.0.1."""

    def __init__(self, built):
        self.scratch = tempfile.TemporaryDirectory()
        self.folder = os.path.join(self.scratch.name, "site")
        shutil.copytree(built, self.folder)
        self.date(10)
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            self.port = probe.getsockname()[1]
        self.url = f"http://127.0.0.1:{self.port}/"
        self.server = subprocess.Popen(
            ["/usr/bin/python3", "-m", "http.server", "--bind", "127.0.0.1", "--directory", self.folder, str(self.port)],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + LIMIT
        while not self.answers():
            assert time.monotonic() < deadline, f"the server did not answer within {LIMIT} s"
            time.sleep(0.2)

    def answers(self):
        try:
            with urllib.request.urlopen(self.url + "sw.js", timeout=5):
                return True
        except OSError:
            return False

    def date(self, days_ago):
        """Dates every file of the folder days_ago days back, as a server's copy of an old build is."""
        when = time.time() - days_ago * DAY
        for name in os.listdir(self.folder):
            os.utime(os.path.join(self.folder, name), (when, when))

    def stop(self):
        if self.server.poll() is None:
            self.server.terminate()
            self.server.wait()

    def close(self):
        self.stop()
        self.scratch.cleanup()


def opened(d, url):
    """Loads url as a pupil opens it and waits for the program's main window; the page's source."""
    d.get(url)
    wait(d, lambda: d.execute_script('return !!document.querySelector(\'section[data-name="Form1"]\')'),
         f"the main window at {url}")
    return d.execute_script("return document.documentElement.outerHTML")


def worker_state(d):
    """The caches of the page's origin and whether one active worker, nothing installing or waiting,
    controls the page."""
    return d.execute_async_script("""
        const done = arguments[arguments.length - 1];
        (async () => {
            const registration = await navigator.serviceWorker.getRegistration();
            done({caches: await caches.keys(), settled: !!(navigator.serviceWorker.controller && registration
                  && registration.active && registration.active.state === "activated"
                  && !registration.installing && !registration.waiting)});
        })().catch((error) => done({caches: [], settled: false, error: String(error)}));""")


def settled_on_one_cache(d, but=None):
    """Waits until one worker has taken the page over and one cache is left, not the cache `but`;
    returns that cache's name."""
    state = {}

    def settled():
        state.update(worker_state(d))
        return state["settled"] and len(state["caches"]) == 1 and state["caches"][0] != but
    try:
        wait(d, settled, "one worker and one cache" + (f" other than {but}" if but else ""))
    except AssertionError as problem:
        raise AssertionError(f"{problem}; last seen: {state}; the console: {complaints(d)}")
    return state["caches"][0]


def complaints(d):
    """The console's errors, and whatever it says of the Content-Security-Policy or Trusted Types,
    since the last reading."""
    return [entry["message"] for entry in d.get_log("browser")
            if entry["level"] == "SEVERE" or "Content Security Policy" in entry["message"]
            or "Trusted Type" in entry["message"] or "TrustedScript" in entry["message"]]


def check_clean_from_a_file(browser, site):
    d = browser.d
    opened(d, "file://" + os.path.join(site.folder, "randomwalk.html"))
    said = complaints(d)
    assert not said, f"from a file: {said}"


def check_folder_answers_with_the_page(browser, site):
    with urllib.request.urlopen(site.url, timeout=LIMIT) as answer:
        body = answer.read()
        kind = answer.headers.get("Content-Type", "")
    with open(os.path.join(site.folder, "randomwalk.html"), "rb") as f:
        assert body == f.read(), f"GET / gave {body[:80]!r}..., not the page"
    assert kind.startswith("text/html"), kind


def check_served_installable_and_clean(browser, site):
    d = browser.d
    opened(d, site.url)
    settled_on_one_cache(d)
    installability = d.execute_cdp_cmd("Page.getInstallabilityErrors", {})
    assert installability.get("installabilityErrors") == [], f"installability: {installability}"
    manifest = d.execute_cdp_cmd("Page.getAppManifest", {})
    assert not manifest.get("errors"), f"manifest errors: {manifest.get('errors')}"
    # The app starts where the worker keeps the page: offline, the start is answered from the cache.
    start = urllib.parse.urljoin(manifest["url"], json.loads(manifest["data"])["start_url"])
    assert start == site.url, f"the manifest starts at {start}"
    kept = d.execute_async_script("""
        const done = arguments[arguments.length - 1];
        caches.match(arguments[0]).then((hit) => done(!!hit), (error) => done(String(error)));""", start)
    assert kept is True, f"the worker keeps no {start}: {kept}"
    # The page asks the browser for every icon and the manifest; none of it may be refused.
    opened(d, site.url + "randomwalk.html")
    said = complaints(d)
    assert not said, f"served: {said}"


def new_build_reaches_a_returning_pupil(browser, site, closed):
    """The pupil has build A (served at least once, its worker settled); build B replaces it on the
    server, a page that differs by a note in its head as a rebuilt one does. With `closed`, the
    browser is closed before each load and started again, so that the page's worker starts cold:
    Chromium then starts the navigation's request itself while the worker starts, and the HTTP cache
    answers that one with build A as fresh (for a tenth of the ten days since it was dated)."""
    d = browser.d
    opened(d, site.url)
    old = settled_on_one_cache(d)
    # And by its own name, as pupils keep it, so that the HTTP cache holds build A by that name too.
    opened(d, site.url + "randomwalk.html")
    with open(os.path.join(site.folder, "randomwalk.html"), encoding="utf-8") as f:
        page = f.read()
    marker = f"build B {time.time()}"
    makepage.write_page(site.folder, "randomwalk.html", page.replace("<head>", f"<head>\n<!-- {marker} -->", 1))
    site.date(9)
    loads = 0
    # By the page's own name, as pupils kept it: the worker keeps the page as the folder, which
    # the browser's HTTP cache holds from build A.
    for loads in (1, 2):
        if closed:
            d = browser.restart()
        if marker in opened(d, site.url + "randomwalk.html"):
            break
        # Between the loads, the worker of build B may take over.
        settled_on_one_cache(d, but=old)
    else:
        raise AssertionError("the new build did not show on the second load")
    print(f"     the new build showed on load {loads}")
    new = settled_on_one_cache(d, but=old)
    said = complaints(d)
    assert not said, f"served, the new build: {said}"
    if closed:
        d = browser.restart()
    site.stop()
    for name in ("", "randomwalk.html"):
        shown = opened(d, site.url + name)
        assert marker in shown, f"offline, {site.url + name} is the old build (cache {new})"


def check_new_build_reaches_a_returning_pupil(browser, site):
    new_build_reaches_a_returning_pupil(browser, site, closed=False)


def check_new_build_reaches_a_pupil_who_closed_the_browser(browser, site):
    new_build_reaches_a_returning_pupil(browser, site, closed=True)


def passed(check, *args):
    try:
        check(*args)
        print(f"ok   {check.__name__[6:]}")
        return True
    except AssertionError as problem:
        print(f"FAIL {check.__name__[6:]}: {problem}")
        return False


def main():
    failures = not passed(check_same_bytes_anywhere)
    try:
        page = need_page(sys.argv[1] if len(sys.argv) > 1 else "")
        need_selenium()
        need_chromium()
    except SystemExit as skip:
        # A skip of the rest does not hide a failure of the generator's check.
        return 1 if failures else skip.code
    # Each check in a browser and on a server of its own.
    for check in (check_clean_from_a_file, check_folder_answers_with_the_page, check_served_installable_and_clean,
                  check_new_build_reaches_a_returning_pupil, check_new_build_reaches_a_pupil_who_closed_the_browser):
        site = Site(os.path.dirname(page))
        browser = Browser()
        try:
            failures += not passed(check, browser, site)
        finally:
            browser.close()
            site.close()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
