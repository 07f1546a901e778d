#!/usr/bin/env python3
"""The program in a real X server (Xvfb): its window has the title "TRN6" and a 640 x 300
client, what it shows is the title screen exactly as the headless backend draws it (and only
the text screen's colours), Alt+Enter switches to full screen and
back, P starts a game with the first customer's request as the headless backend draws it, and
the close button ends it with exit code 0. A session recorded with --record replays headless to
the same last screen; started with -f it shows the whole text screen in full screen, exactly
as after Alt+Enter; the mouse's brush and razor strokes reach the same cells as in the headless run.
Under a window manager (evilwm) on a larger screen, --scale 2 gives a 1280 x 600 client showing
the page with every pixel doubled, and a window resized or maximised shows it letterboxed with
sharp pixels; brush strokes reach the same cells in both, and Alt+Enter comes back to the size
the window had.

usage: real_window.py PROGRAM [INSTALL-SCRIPT]
Exit codes: 0 passed, 1 failed, 77 skipped (no Xvfb).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
SCREEN_W, SCREEN_H = 1024, 768
CLIENT_W, CLIENT_H = 640, 300
TITLE = "TRN6"
# The sixteen text colours; a 15- or 16-bit page keeps 5 or 6 bits of each channel.
TEXT_COLOURS = [
    0x000000, 0x000083, 0x008300, 0x008383, 0x830000, 0x830083, 0x838300, 0xC5C5C5,
    0x838383, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
]
CHANNEL_TOLERANCE = 10
HERE = os.path.dirname(os.path.abspath(__file__))
X_TOOLS = ["Xvfb", "xdotool", "xwininfo", "import"]
TOOLS = X_TOOLS + ["evilwm"]  # the window manager of the scaled-window check
# The screen of the scaled-window check: room for a client twice the page's size.
LARGE_SCREEN_W, LARGE_SCREEN_H = 1600, 900
OUTPUT_TAIL = 3000  # characters of a failed program's output in the log
STOP_SECONDS = 10  # for a server to end on SIGTERM before it is killed


class Failure(Exception):
    pass


def log(text):
    print("real_window: " + text, flush=True)


def stop(process):
    """Ends a server the check started (the X server, the window manager) and waits for it."""
    process.terminate()
    try:
        process.wait(timeout=STOP_SECONDS)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Session:
    """A with block around one program's run in a check, which ends it the same way whatever
    happened: a program still running is killed; when the block failed, the last of what the
    program wrote is logged ("program output (what):"); then each of ends in order (a process,
    such as the window manager or the X server, is stopped; a function is called); last the
    work folder is removed. failures are the exceptions that fail the whole check: logged as
    "FAILED: ..." and raised no further, so the code after the block returns 1. Any other
    exception is raised on once the session has ended."""

    def __init__(self, log, *ends, what=None, failures=(), workdir=None):
        self.log = log
        self.ends = ends
        self.what = what
        self.failures = failures
        self.workdir = workdir
        self.program = None  # the program the session ends; None when there is none to end

    def start(self, command, **options):
        """Starts the program, its stdout and stderr into one pipe, read if the session fails."""
        self.program = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, **options)
        return self.program

    def __enter__(self):
        return self

    def __exit__(self, kind, error, trace):
        failed = kind is not None and issubclass(kind, self.failures)
        try:
            if failed:
                self.log("FAILED: %s" % error)
            if kind is not None and self.program:
                if self.program.poll() is None:
                    self.program.kill()
                output = self.program.communicate()[0]
                if output:
                    label = " (%s)" % self.what if self.what else ""
                    self.log("program output%s:\n" % label + output.decode(errors="replace")[-OUTPUT_TAIL:])
        finally:
            if self.program and self.program.poll() is None:
                self.program.kill()
                self.program.wait()
            for end in self.ends:
                if isinstance(end, subprocess.Popen):
                    stop(end)
                else:
                    end()
            if self.workdir:
                shutil.rmtree(self.workdir, ignore_errors=True)
        return failed


def ensure_tools(install_script):
    if all(shutil.which(t) for t in TOOLS):
        return True
    if install_script and os.path.exists(install_script):
        log("installing the X test tools with " + install_script)
        subprocess.run(["bash", install_script], check=False)
    return all(shutil.which(t) for t in TOOLS)


def start_xvfb(width=SCREEN_W, height=SCREEN_H):
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (width, height),
         "-nolisten", "tcp"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.time() + 15
    while not number.endswith(b"\n") and time.time() < deadline:
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip():
        server.kill()
        raise Failure("Xvfb did not start")
    return server, ":" + number.decode().strip()


def program_env(display, workdir):
    """The environment of the program (and the X tools) on that display."""
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", XDG_RUNTIME_DIR=workdir)
    # In the sanitizer build: leaks of the desktop libraries SDL loads are not the program's.
    env["LSAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("LSAN_OPTIONS", ""),
                                                 "suppressions=" + os.path.join(HERE, "lsan.supp")]))
    env.pop("SDL_VIDEODRIVER", None)
    return env


def x(env, *command, check=True):
    result = subprocess.run(list(command), env=env, capture_output=True, text=True, timeout=30)
    if check and result.returncode != 0:
        raise Failure("%s failed: %s" % (" ".join(command), result.stderr.strip()))
    return result.stdout


def find_window(env, program, timeout=30, title=TITLE):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if program.poll() is not None:
            raise Failure("the program ended (exit code %d) before it showed a window" % program.returncode)
        ids = x(env, "xdotool", "search", "--name", "^%s$" % title, check=False).split()
        if ids:
            return ids[0]
        time.sleep(0.2)
    raise Failure('no window titled "%s" appeared' % title)


def geometry(env, window):
    info = {}
    for line in x(env, "xwininfo", "-id", window).splitlines():
        if ":" in line:
            key, _, value = line.strip().partition(":")
            info[key.strip()] = value.strip()
    return int(info["Width"]), int(info["Height"])


def wait_for_size(env, window, size, timeout=10):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if geometry(env, window) == size:
            return
        time.sleep(0.2)
    raise Failure("the window is %dx%d, expected %dx%d" % (geometry(env, window) + size))


def press_alt_enter(env):
    """Held long enough for a program that reads the keyboard state once per step (50 ms)."""
    x(env, "xdotool", "keydown", "alt")
    time.sleep(0.1)
    x(env, "xdotool", "keydown", "Return")
    time.sleep(0.3)
    x(env, "xdotool", "keyup", "Return")
    time.sleep(0.1)
    x(env, "xdotool", "keyup", "alt")


def screenshot(env, window):
    """The window's pixels as (width, height, bytes of r, g, b)."""
    data = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"], env=env, capture_output=True,
                          timeout=30).stdout
    return read_ppm(data)


def read_ppm(data):
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise Failure("unexpected screenshot format")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:pos + 1 + width * height * 3]


def nearest_text_colour(r, g, b):
    best = None
    for colour in TEXT_COLOURS:
        cr, cg, cb = colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF
        distance = max(abs(cr - r), abs(cg - g), abs(cb - b))
        if best is None or distance < best[0]:
            best = (distance, colour)
    return best


def check_text_screen(env, window, what):
    """Every pixel is one of the text colours, and the screen is not one plain colour."""
    width, height, pixels = screenshot(env, window)
    seen = {}
    strays = 0
    for i in range(0, len(pixels), 3 * 7):  # every seventh pixel is plenty
        distance, colour = nearest_text_colour(pixels[i], pixels[i + 1], pixels[i + 2])
        if distance > CHANNEL_TOLERANCE:
            strays += 1
        else:
            seen[colour] = seen.get(colour, 0) + 1
    sampled = len(pixels) // 21
    if strays > sampled // 100:
        raise Failure("%s: %d of %d sampled pixels are none of the text colours" % (what, strays, sampled))
    if len(seen) < 2:
        raise Failure("%s: the picture is one plain colour %s" % (what, ["%06X" % c for c in seen]))
    log("%s: %dx%d, colours %s" % (what, width, height, " ".join("%06X" % c for c in sorted(seen))))


def headless_screen(program_path, workdir, name, commands):
    """A screen as the headless backend draws it after the script commands: the pixels the
    window should show."""
    script = os.path.join(workdir, name + ".script")
    picture = os.path.join(workdir, name + ".png")
    with open(script, "w") as f:
        f.write("%s\npng %s\nquit\n" % (commands, picture))
    result = subprocess.run([program_path, "--headless", "--script", script], capture_output=True, text=True,
                            timeout=60)
    if result.returncode != 0 or not os.path.exists(picture):
        raise Failure("the headless run could not draw the %s screen: %s" % (name, result.stdout + result.stderr))
    data = subprocess.run(["convert", picture, "-depth", "8", "ppm:-"], capture_output=True, timeout=30).stdout
    return read_ppm(data)


def compare(expected, actual, what):
    width, height, want = expected
    got_width, got_height, got = actual
    if (width, height) != (got_width, got_height):
        raise Failure("%s: the screen is %dx%d, the page %dx%d" % (what, got_width, got_height, width, height))
    differing = 0
    first = None
    for i in range(0, len(want), 3):
        if max(abs(want[i + k] - got[i + k]) for k in range(3)) > CHANNEL_TOLERANCE:
            differing += 1
            if first is None:
                first = (i // 3 % width, i // 3 // width)
    if differing:
        raise Failure("%s: %d pixels differ from the page drawn headless, the first at %s" % (what, differing, first))
    log("%s: every pixel as the headless page" % what)


def hold_key(env, key, seconds=0.3):
    """A key held across a few fixed steps (the game reads the keyboard state once per step)."""
    x(env, "xdotool", "keydown", key)
    time.sleep(seconds)
    x(env, "xdotool", "keyup", key)
    time.sleep(0.3)


def stroke(env, window, button, points):
    """Presses the mouse button at the first point, drags through the others, releases."""
    x(env, "xdotool", "mousemove", "--window", window, str(points[0][0]), str(points[0][1]))
    time.sleep(0.1)
    x(env, "xdotool", "mousedown", str(button))
    for px, py in points[1:]:
        time.sleep(0.06)
        x(env, "xdotool", "mousemove", "--window", window, str(px), str(py))
    time.sleep(0.1)
    x(env, "xdotool", "mouseup", str(button))
    time.sleep(0.2)


def click(env, button):
    """A click held across a fixed step, so the game's once-per-step reading sees it."""
    x(env, "xdotool", "mousedown", str(button))
    time.sleep(0.15)
    x(env, "xdotool", "mouseup", str(button))
    time.sleep(0.2)


def record_and_replay(program_path, env, workdir):
    """A session played with --record (title, P, Alt+Enter, F11 with a typed command, Escape
    back to the title, P, brush and razor strokes, the close button) replays headless to the
    same last screen: the replay passes the expect lines the recording ends with, which show
    the customer half shaved, the foam, the patience and the hair left."""
    recording = os.path.join(workdir, "session.txt")
    with Session(log, what="recorded session") as session:
        program = session.start([program_path, "-w", "--record", recording], env=env, cwd=workdir)
        window = find_window(env, program)
        time.sleep(1.0)
        hold_key(env, "p")
        press_alt_enter(env)
        wait_for_size(env, window, (SCREEN_W, SCREEN_H))
        time.sleep(0.5)
        hold_key(env, "F11")
        x(env, "xdotool", "type", "--delay", "60", "help")
        hold_key(env, "Return")
        hold_key(env, "F11")
        press_alt_enter(env)
        wait_for_size(env, window, (CLIENT_W, CLIENT_H))
        time.sleep(0.5)
        hold_key(env, "Escape")  # back to the title
        hold_key(env, "p")  # a new game, played in the window
        x(env, "xdotool", "mousemove", "--window", window, "323", "245")
        click(env, 1)  # away with the request
        stroke(env, window, 1, [(83 + 8 * i, 65) for i in range(21)])  # lather row 5
        click(env, 3)  # the razor
        for column in (10, 14, 18):
            stroke(env, window, 1, [(8 * column + 3, 53), (8 * column + 3, 65), (8 * column + 3, 77)])
        time.sleep(0.5)
        # The close button ends the session: the last screen is the customer being shaved.
        x(env, sys.executable, os.path.join(HERE, "x11close.py"), window)
        try:
            code = program.wait(timeout=15)
        except subprocess.TimeoutExpired:
            raise Failure("the close button did not end the recorded session")
        if code != 0:
            raise Failure("the recorded session ended with exit code %d" % code)
    with open(recording, encoding="utf-8") as f:
        text = f.read()
    for wanted in ("display window", "press left", "press right", "key-down 87", "key-down 1\n", "expect 24 0 ",
                   "\nquit\n"):
        if wanted not in text:
            raise Failure("the recording has no %r" % wanted)
    typed = "".join(line[5:] for line in text.splitlines() if line.startswith("type "))
    if "help" not in typed:
        raise Failure("the recording does not type help (it types %r)" % typed)
    shutil.copy(recording, os.path.join(tempfile.gettempdir(), "trn6-recorded-session.txt"))
    result = subprocess.run([program_path, "--script", recording], cwd=workdir, capture_output=True, text=True,
                            timeout=120)
    if result.returncode != 0:
        raise Failure("the headless replay of the recorded session fails (kept in %s): %s" % (
            os.path.join(tempfile.gettempdir(), "trn6-recorded-session.txt"), result.stderr[-2000:]))
    log("recorded session: %d lines, the headless replay reaches the same screen" % text.count("\n"))


def band_colours(shot, top, bottom, left, right):
    """The text colours seen in a rectangle of a screenshot (every second pixel)."""
    width, _, pixels = shot
    seen = set()
    for y in range(top, bottom, 2):
        for x in range(left, right, 2):
            i = 3 * (y * width + x)
            distance, colour = nearest_text_colour(pixels[i], pixels[i + 1], pixels[i + 2])
            if distance <= CHANNEL_TOLERANCE:
                seen.add(colour)
    return seen


def check_fullscreen_start(program_path, env, workdir):
    """-f starts in full screen with exactly the picture Alt+Enter gives: the whole text screen,
    its last rows included, centred in the 640 x 480 page."""
    with Session(log, what="full-screen start") as session:
        program = session.start([program_path, "-f"], env=env, cwd=workdir)
        window = find_window(env, program)
        wait_for_size(env, window, (SCREEN_W, SCREEN_H))
        time.sleep(1.5)
        check_text_screen(env, window, "started in full screen")
        started = screenshot(env, window)
        # Row 23 of the title, "P Play    Escape Quit" in light grey, at page rows 90 + 23 * 12
        # of the 480, scaled to the screen's height.
        scale = SCREEN_H / 480.0
        top, bottom = int((90 + 23 * 12) * scale), int((90 + 24 * 12) * scale)
        left, right = int(30 * 8 * SCREEN_W / 640.0), int(51 * 8 * SCREEN_W / 640.0)
        if 0xC5C5C5 not in band_colours(started, top, bottom, left, right):
            raise Failure("started in full screen: the title's last row (P Play, Escape Quit) is not shown")
        press_alt_enter(env)
        wait_for_size(env, window, (CLIENT_W, CLIENT_H))
        time.sleep(0.5)
        press_alt_enter(env)
        wait_for_size(env, window, (SCREEN_W, SCREEN_H))
        time.sleep(1.0)
        compare(started, screenshot(env, window), "started in full screen, as after Alt+Enter")
        x(env, sys.executable, os.path.join(HERE, "x11close.py"), window)
        code = program.wait(timeout=15)
        if code != 0:
            raise Failure("started in full screen: exit code %d after the close button" % code)


# ---- Mouse strokes ----------------------------------------------------------------------
# Each step: a pointer position (page pixels), the buttons to press or release there, and how
# many frames the headless run lets pass; the real window waits long enough for the program's
# fixed steps (50 ms) to see every step, one position per step.
PLAY_SCRIPT = "frames 20\nkey-down 25\nframes 3\nkey-up 25\nframes 10"
STROKES = (
    [((323, 245), "press left"), (None, "release left")]       # the click that dismisses the request
    + [((243, 149), "press left")]                               # the brush along row 12, columns 30 to 45
    + [((x, 149), None) for x in range(251, 364, 8)]
    + [(None, "release left"), (None, "press right"), (None, "release right")]  # the razor
    # down from row 11 to 13 at column 31: shaves columns 32 to 35 of rows 11 and 12
    + [((251, 137), "press left"), ((251, 149), None), ((251, 161), None), (None, "release left")]
)
STEP_SECONDS = 0.25
XDOTOOL_BUTTONS = {"left": "1", "right": "3"}


def stroke_script_of(strokes):
    lines = []
    for position, button in strokes:
        if position:
            lines.append("mouse %d %d\nframes 2" % position)
        if button:
            lines.append("%s\nframes 2" % button)
    return "\n".join(lines)


def stroke_script():
    return PLAY_SCRIPT + "\n" + stroke_script_of(STROKES)


def fit_picture(output_w, output_h, picture_w, picture_h):
    """Where the page goes in a client of another size: as large as fits, aspect ratio kept, centred."""
    if output_w * picture_h <= output_h * picture_w:
        width, height = output_w, picture_h * output_w // picture_w
    else:
        width, height = picture_w * output_h // picture_h, output_h
    return (output_w - width) // 2, (output_h - height) // 2, width, height


def compare_fitted(expected, actual, what):
    """The screenshot shows the page scaled into its letterbox with sharp pixels: each pixel has
    the colour of the page pixel under it (either neighbour where the scaling rounds), the bars
    around the picture are black."""
    page_w, page_h, want = expected
    width, height, got = actual
    box_x, box_y, box_w, box_h = fit_picture(width, height, page_w, page_h)

    def sources(offset, shown, page):
        low = min(offset * page // shown, page - 1)
        return (low, min((offset * page + page - 1) // shown, page - 1))

    columns = [sources(x - box_x, box_w, page_w) for x in range(box_x, box_x + box_w)]
    differing = 0
    first = None
    for y in range(height):
        inside_rows = box_y <= y < box_y + box_h
        rows = sources(y - box_y, box_h, page_h) if inside_rows else None
        for x in range(width):
            i = 3 * (y * width + x)
            pixel = got[i:i + 3]
            if inside_rows and box_x <= x < box_x + box_w:
                candidates = {(cx, cy) for cx in columns[x - box_x] for cy in rows}
                ok = any(max(abs(want[3 * (cy * page_w + cx) + k] - pixel[k]) for k in range(3)) <= CHANNEL_TOLERANCE
                         for cx, cy in candidates)
            else:
                ok = max(pixel) <= CHANNEL_TOLERANCE
            if not ok:
                differing += 1
                if first is None:
                    first = (x, y)
    if differing:
        raise Failure("%s: %d of the %dx%d pixels differ from the page scaled into %s, the first at %s" % (
            what, differing, width, height, (box_x, box_y, box_w, box_h), first))
    log("%s: %dx%d, the page scaled to %dx%d at (%d, %d), every pixel as the headless page" % (
        what, width, height, box_w, box_h, box_x, box_y))


def window_point(page_point, size):
    """The client pixel at the centre of a page pixel in a window of that size."""
    box_x, box_y, box_w, box_h = fit_picture(size[0], size[1], CLIENT_W, CLIENT_H)
    return (box_x + (2 * page_point[0] + 1) * box_w // (2 * CLIENT_W),
            box_y + (2 * page_point[1] + 1) * box_h // (2 * CLIENT_H))


def point_at(env, window, page_point, size):
    """Moves the pointer onto the page point (by way of a neighbour: a pointer already there
    would not move at all)."""
    px, py = window_point(page_point, size)
    for point in ((px + 20, py), (px, py)):
        x(env, "xdotool", "mousemove", "--window", window, str(point[0]), str(point[1]))
        time.sleep(STEP_SECONDS)
    time.sleep(0.3)


def play_strokes(env, window, strokes, size):
    """The strokes with the real pointer, page points mapped into a client of that size."""
    for position, button in strokes:
        if position:
            px, py = window_point(position, size)
            x(env, "xdotool", "mousemove", "--window", window, str(px), str(py))
            time.sleep(STEP_SECONDS)
        if button:
            action, name = button.split()
            x(env, "xdotool", "mousedown" if action == "press" else "mouseup", XDOTOOL_BUTTONS[name])
            time.sleep(STEP_SECONDS)
    time.sleep(0.5)


# The second stroke of the scaled check, in the resized window: the brush along row 14, over
# columns 30 to 45, then the razor down column 37 from row 13 to 15.
RESIZED_STROKES = (
    [(None, "press right"), (None, "release right"), ((243, 173), "press left")]
    + [((x, 173), None) for x in range(251, 364, 8)]
    + [(None, "release left"), (None, "press right"), (None, "release right")]
    + [((299, 161), "press left"), ((299, 173), None), ((299, 185), None), (None, "release left")]
)


def wait_for_geometry(env, window, size, what, timeout=10):
    try:
        wait_for_size(env, window, size, timeout)
    except Failure as failure:
        raise Failure("%s: %s" % (what, failure))


def check_scaled_window(program_path, workdir):
    """--scale 2 under a window manager: a 1280 x 600 client with the page doubled and a working
    brush; resized by the desktop to 900 x 700, the page letterboxed and a second stroke where it
    belongs; Alt+Enter to full screen and back to 900 x 700; maximised to the whole screen and
    restored to 900 x 700 again, the picture right at each size."""
    server, display = start_xvfb(LARGE_SCREEN_W, LARGE_SCREEN_H)
    env = program_env(display, workdir)
    # evilwm needs a core font; "fixed" is built into the X server.
    manager = subprocess.Popen(["evilwm", "-fn", "fixed"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    with Session(log, manager, server, what="scaled window") as session:
        time.sleep(0.5)
        if manager.poll() is not None:
            raise Failure("the window manager evilwm did not start (exit code %d)" % manager.returncode)
        program = session.start([program_path, "-w", "--scale", "2"], env=env, cwd=workdir)
        window = find_window(env, program)
        wait_for_geometry(env, window, (2 * CLIENT_W, 2 * CLIENT_H), "--scale 2")
        time.sleep(1.5)
        x(env, "xdotool", "mousemove", "--window", window, "640", "300")  # the window manager's focus follows it
        time.sleep(0.3)
        compare_fitted(headless_screen(program_path, workdir, "title", "frames 20"), screenshot(env, window),
                       "--scale 2, title")
        hold_key(env, "p")
        time.sleep(0.7)
        size = (2 * CLIENT_W, 2 * CLIENT_H)
        compare_fitted(headless_screen(program_path, workdir, "play", PLAY_SCRIPT), screenshot(env, window),
                       "--scale 2, game started with P")
        play_strokes(env, window, STROKES, size)
        compare_fitted(headless_screen(program_path, workdir, "strokes", stroke_script()), screenshot(env, window),
                       "--scale 2, brush and razor strokes")

        resized = (900, 700)
        x(env, "xdotool", "windowsize", window, str(resized[0]), str(resized[1]))
        wait_for_geometry(env, window, resized, "resized by the desktop")
        time.sleep(0.7)
        play_strokes(env, window, RESIZED_STROKES, resized)
        both = headless_screen(program_path, workdir, "both-strokes", stroke_script() + "\n" + stroke_script_of(
            RESIZED_STROKES))
        compare_fitted(both, screenshot(env, window), "resized to 900x700, second brush and razor strokes")

        press_alt_enter(env)
        wait_for_geometry(env, window, (LARGE_SCREEN_W, LARGE_SCREEN_H), "Alt+Enter from the resized window")
        time.sleep(0.7)
        press_alt_enter(env)
        wait_for_geometry(env, window, resized, "Alt+Enter back to the window")
        time.sleep(0.7)
        # The pointer stood still while the window changed under it: the razor's place shows
        # where it is now, so it goes back to where the stroke left it.
        point_at(env, window, RESIZED_STROKES[-2][0], resized)
        compare_fitted(both, screenshot(env, window), "resized window after full screen and back")

        x(env, sys.executable, os.path.join(HERE, "x11maximise.py"), window, "add")
        wait_for_geometry(env, window, (LARGE_SCREEN_W, LARGE_SCREEN_H), "maximised")
        time.sleep(0.7)
        point_at(env, window, RESIZED_STROKES[-2][0], (LARGE_SCREEN_W, LARGE_SCREEN_H))
        compare_fitted(both, screenshot(env, window), "maximised")
        x(env, sys.executable, os.path.join(HERE, "x11maximise.py"), window, "remove")
        wait_for_geometry(env, window, resized, "restored from maximised")
        time.sleep(0.7)
        point_at(env, window, RESIZED_STROKES[-2][0], resized)
        compare_fitted(both, screenshot(env, window), "restored from maximised")

        x(env, sys.executable, os.path.join(HERE, "x11close.py"), window)
        code = program.wait(timeout=15)
        if code != 0:
            raise Failure("scaled window: exit code %d after the close button" % code)


def check_mouse_strokes(env, window, program_path, workdir):
    """From the first customer's request: a click, a brush stroke and a razor stroke with the real
    pointer reach the same cells, with the same foam and hair, as the headless run."""
    before = screenshot(env, window)
    expected = headless_screen(program_path, workdir, "strokes", stroke_script())
    if expected[2] == before[2]:
        raise Failure("the strokes change nothing in the headless run, so they would prove nothing")
    for position, button in STROKES:
        if position:
            x(env, "xdotool", "mousemove", "--window", window, str(position[0]), str(position[1]))
            time.sleep(STEP_SECONDS)
        if button:
            action, name = button.split()
            x(env, "xdotool", "mousedown" if action == "press" else "mouseup", XDOTOOL_BUTTONS[name])
            time.sleep(STEP_SECONDS)
    time.sleep(0.5)
    compare(expected, screenshot(env, window), "brush and razor strokes")


def run(program_path, install_script):
    if not ensure_tools(install_script):
        log("SKIPPED: Xvfb, xdotool, xwininfo, import (imagemagick) or evilwm is not installed")
        return SKIP
    server, display = start_xvfb()
    workdir = tempfile.mkdtemp(prefix="trn6-x-")
    with Session(log, server, workdir=workdir, failures=(Failure,)) as session:
        env = program_env(display, workdir)
        os.chmod(workdir, 0o700)
        program = session.start([program_path, "-w"], env=env, cwd=workdir)
        window = find_window(env, program)
        size = geometry(env, window)
        if size != (CLIENT_W, CLIENT_H):
            raise Failure("client is %dx%d, expected %dx%d" % (size + (CLIENT_W, CLIENT_H)))
        time.sleep(1.5)  # the title screen is drawn on the first frames
        check_text_screen(env, window, "windowed")
        compare(headless_screen(program_path, workdir, "title", "frames 20"), screenshot(env, window), "windowed")

        press_alt_enter(env)
        wait_for_size(env, window, (SCREEN_W, SCREEN_H))
        time.sleep(1.0)
        check_text_screen(env, window, "full screen")

        press_alt_enter(env)
        wait_for_size(env, window, (CLIENT_W, CLIENT_H))
        time.sleep(0.5)
        check_text_screen(env, window, "windowed again")

        # P starts a game: the first customer's request, exactly as the headless run shows it.
        x(env, "xdotool", "keydown", "p")
        time.sleep(0.3)
        x(env, "xdotool", "keyup", "p")
        time.sleep(1.0)
        started = headless_screen(program_path, workdir, "play", PLAY_SCRIPT)
        compare(started, screenshot(env, window), "game started with P")
        check_mouse_strokes(env, window, program_path, workdir)

        x(env, sys.executable, os.path.join(HERE, "x11close.py"), window)
        try:
            code = program.wait(timeout=15)
        except subprocess.TimeoutExpired:
            raise Failure("the close button did not end the program")
        if code != 0:
            raise Failure("the program ended with exit code %d after the close button" % code)

        record_and_replay(program_path, env, workdir)
        check_fullscreen_start(program_path, env, workdir)
        check_scaled_window(program_path, workdir)
        log("passed")
        return 0
    return 1  # a failure, logged as the session ended


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    sys.exit(run(sys.argv[1], sys.argv[2] if len(sys.argv) == 3 else None))
