"""Runs the real ploxa-timer in a private X server and looks at it from outside.

A Session owns one Xvfb (it picks a free display with -displayfd and listens on
no TCP port), a temporary HOME and XDG_RUNTIME_DIR, and, when asked, a fake
wall clock for the program (libfaketime reading a timestamp file that the test
rewrites). Program is one run of the executable in that session: its window,
screenshots of it, clicks and keys through XTEST, closing as a window manager
would, and its exit status and standard error.

What the window must look like is computed here from what Qt measures in the
same X server (the e2e_font_metrics helper) and from the display control
rendered offscreen (the e2e_lcd_reference helper), never from the program.

The paths come from the environment that tests/e2e/CMakeLists.txt gives each
test: PLOXA_TIMER, PLOXA_SOUND_FILE, PLOXA_FAKE_APLAY_DIR, PLOXA_FONT_METRICS,
PLOXA_LCD_REFERENCE and PLOXA_E2E_OUTPUT (where screenshots go).
"""

import calendar
import collections
import os
import pty
import re
import select
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import unittest
import zlib

from Xlib import X, XK, display as xdisplay
from Xlib.error import XError
from Xlib.ext import xtest
from Xlib.protocol import event as xevent

FAKETIME_LIBRARY = '/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1'
WINDOW_CAPTION = 'Ploxa Timer'
# Fusion's Window colour, the idle window colour on a default desktop.
STYLE_WINDOW_COLOUR = (0xef, 0xef, 0xef)

# The looks of the window: (window colour, display colour) as RGB.
LOOKS = {
    'idle': (STYLE_WINDOW_COLOUR, (0x00, 0x00, 0x00)),
    'running': ((0x00, 0x00, 0xff), (0x00, 0x80, 0x00)),
    'expired': ((0xff, 0x00, 0x00), (0x00, 0x80, 0x80)),
}


def setting(name):
    value = os.environ.get(name)
    if not value:
        raise RuntimeError('%s is not set: run this test through ctest' % name)
    return value


def wait_until(predicate, timeout, interval=0.05):
    """Calls predicate until it returns something true or timeout seconds
    have passed; returns the last result."""
    deadline = time.monotonic() + timeout
    while True:
        result = predicate()
        if result or time.monotonic() >= deadline:
            return result
        time.sleep(interval)


def hex_colour(rgb):
    return '#%02x%02x%02x' % tuple(rgb)


def muldiv(number, numerator, denominator):
    """number * numerator / denominator rounded half away from zero, in
    integers so that no float can tip a half."""
    product = number * numerator
    magnitude = (2 * abs(product) + denominator) // (2 * denominator)
    return magnitude if product >= 0 else -magnitude


class Rect(collections.namedtuple('Rect', 'x y width height')):
    @property
    def right(self):
        return self.x + self.width

    @property
    def bottom(self):
        return self.y + self.height

    @property
    def centre(self):
        return (self.x + self.width // 2, self.y + self.height // 2)


# ---------------------------------------------------------------- images

class Image:
    """An RGB image, 3 bytes a pixel, rows top to bottom."""

    def __init__(self, width, height, data):
        assert len(data) == width * height * 3, (width, height, len(data))
        self.width = width
        self.height = height
        self.data = bytes(data)

    def pixel(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self.data[offset:offset + 3])

    def crop(self, rect):
        if rect.x < 0 or rect.y < 0 or rect.right > self.width or rect.bottom > self.height:
            raise ValueError('%s lies outside the %dx%d image' % (rect, self.width, self.height))
        rows = []
        for y in range(rect.y, rect.bottom):
            start = (y * self.width + rect.x) * 3
            rows.append(self.data[start:start + rect.width * 3])
        return Image(rect.width, rect.height, b''.join(rows))

    def differing_pixels(self, other):
        """How many pixels differ; every pixel when the sizes differ."""
        if (self.width, self.height) != (other.width, other.height):
            return max(self.width * self.height, other.width * other.height)
        count = 0
        for offset in range(0, len(self.data), 3):
            if self.data[offset:offset + 3] != other.data[offset:offset + 3]:
                count += 1
        return count

    def __eq__(self, other):
        return (isinstance(other, Image) and (self.width, self.height) == (other.width, other.height)
                and self.data == other.data)

    def __hash__(self):
        return hash((self.width, self.height, self.data))

    def save_png(self, path):
        def chunk(tag, payload):
            body = tag + payload
            return struct.pack('>I', len(payload)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

        stride = self.width * 3
        raw = b''.join(b'\x00' + self.data[y * stride:(y + 1) * stride] for y in range(self.height))
        header = struct.pack('>IIBBBBB', self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, 'wb') as out:
            out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header)
                      + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))

    @staticmethod
    def load_png(path):
        """Reads the PNGs that Qt writes for RGB and ARGB images: 8 bits a
        sample, colour type 2 or 6, not interlaced. Alpha is dropped."""
        with open(path, 'rb') as source:
            blob = source.read()
        if blob[:8] != b'\x89PNG\r\n\x1a\n':
            raise ValueError('%s is no PNG' % path)
        position, compressed, header = 8, [], None
        while position < len(blob):
            length, tag = struct.unpack('>I4s', blob[position:position + 8])
            payload = blob[position + 8:position + 8 + length]
            position += 12 + length
            if tag == b'IHDR':
                header = struct.unpack('>IIBBBBB', payload)
            elif tag == b'IDAT':
                compressed.append(payload)
            elif tag == b'IEND':
                break
        width, height, depth, colour_type, _, _, interlace = header
        if depth != 8 or colour_type not in (2, 6) or interlace:
            raise ValueError('%s: unsupported PNG (depth %d, colour type %d, interlace %d)'
                             % (path, depth, colour_type, interlace))
        channels = 3 if colour_type == 2 else 4
        stride = width * channels
        raw = zlib.decompress(b''.join(compressed))
        previous = bytearray(stride)
        pixels = bytearray()
        for y in range(height):
            kind = raw[y * (stride + 1)]
            line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                up = previous[i]
                corner = previous[i - channels] if i >= channels else 0
                if kind == 1:
                    line[i] = (line[i] + left) & 0xff
                elif kind == 2:
                    line[i] = (line[i] + up) & 0xff
                elif kind == 3:
                    line[i] = (line[i] + (left + up) // 2) & 0xff
                elif kind == 4:
                    estimate = left + up - corner
                    pa, pb, pc = abs(estimate - left), abs(estimate - up), abs(estimate - corner)
                    predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                    line[i] = (line[i] + predictor) & 0xff
            previous = line
            if channels == 3:
                pixels += line
            else:
                for x in range(width):
                    pixels += line[x * 4:x * 4 + 3]
        return Image(width, height, pixels)


# ---------------------------------------------------------------- geometry

class Layout:
    """Where the window description's controls land once the window is
    scaled from the reference (96 DPI, text height 15, average width 7) to the
    measured font: vertically by height, horizontally by average width."""

    REFERENCE_HEIGHT = 15
    REFERENCE_WIDTH = 7

    def __init__(self, dpi, height, average):
        self.dpi, self.text_height, self.average_width = dpi, height, average

        def h(value):
            return muldiv(value, average, self.REFERENCE_WIDTH)

        def v(value):
            return muldiv(value, height, self.REFERENCE_HEIGHT)

        self.client = (h(275), v(112))
        self.lcd = Rect(h(12), v(40), h(101), v(31))
        # The list's height is fitted to its font once the description is read.
        self.combo = Rect(h(12), v(12), h(101), height + 8)
        self.button = Rect(h(20), v(76), h(85), v(25))
        self.radio_group = Rect(h(132), v(8), h(113), v(93))
        # Spots of the window's own background, clear of every control.
        self.blank_spots = [
            (2, 2),
            (self.client[0] - 3, self.client[1] - 3),
            ((self.lcd.right + self.radio_group.x) // 2, self.lcd.centre[1]),
        ]

    def __repr__(self):
        return 'Layout(dpi=%d, height=%d, average=%d)' % (self.dpi, self.text_height, self.average_width)

    @property
    def combo_arrow(self):
        # The arrow button sits at the right end of an editable combo box.
        return (self.combo.right - 6, self.combo.centre[1])

    @property
    def middle_radio_item(self):
        """A spot on the label of the middle one of the group's three items
        ("beep"): they stand in one column, evenly in the untitled group, so
        the middle one is at its centre whatever the style's margins; the label
        starts after the indicator."""
        group = self.radio_group
        return (group.x + muldiv(40, self.average_width, self.REFERENCE_WIDTH), group.centre[1])

    @property
    def display_background(self):
        # Inside the display's 2-pixel frame, in a corner no segment reaches.
        return (self.lcd.x + 4, self.lcd.y + 4)


# ---------------------------------------------------------------- clock

class FakeClock:
    """The program's wall clock under libfaketime: frozen at self.now, moved
    only by the test. Timers run on the real monotonic clock."""

    START = calendar.timegm((2024, 1, 1, 12, 0, 0))

    def __init__(self, path, now=START):
        self.path = path
        self.now = now
        self._write()

    def set(self, now):
        self.now = now
        self._write()

    def advance(self, seconds):
        self.set(self.now + seconds)

    def _write(self):
        # Written whole and renamed: the program rereads the file at each
        # look at the clock and must never see half a timestamp.
        temporary = self.path + '.new'
        with open(temporary, 'w') as out:
            out.write(time.strftime('%Y-%m-%d %H:%M:%S', time.gmtime(self.now)) + '\n')
        os.replace(temporary, self.path)

    def environment(self):
        return {
            'LD_PRELOAD': FAKETIME_LIBRARY,
            'FAKETIME_TIMESTAMP_FILE': self.path,
            'FAKETIME_NO_CACHE': '1',
            # Without it Qt's timers stand still with the clock.
            'FAKETIME_DONT_FAKE_MONOTONIC': '1',
            # The timestamp is read as local time.
            'TZ': 'UTC',
        }


# ---------------------------------------------------------------- X server

class XServer:
    def __init__(self, directory, screen='1280x1024x24'):
        self.log_path = os.path.join(directory, 'xvfb.log')
        read_end, write_end = os.pipe()
        with open(self.log_path, 'wb') as log:
            self.process = subprocess.Popen(
                ['Xvfb', '-displayfd', str(write_end), '-screen', '0', screen, '-nolisten', 'tcp'],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        os.close(write_end)
        try:
            number = b''
            deadline = time.monotonic() + 20
            while not number.endswith(b'\n'):
                remaining = deadline - time.monotonic()
                ready, _, _ = select.select([read_end], [], [], max(remaining, 0))
                chunk = os.read(read_end, 64) if ready else b''
                if not chunk:
                    self.stop()
                    raise RuntimeError('Xvfb did not start; see ' + self.log_path)
                number += chunk
        finally:
            os.close(read_end)
        self.name = ':' + number.decode().strip()
        self.display = xdisplay.Display(self.name)
        self.root = self.display.screen().root
        # Program.screenshot reads pixels as this server lays them out.
        formats = {f.depth: f.bits_per_pixel for f in self.display.display.info.pixmap_formats}
        if (self.display.screen().root_depth, formats.get(24), self.display.display.info.image_byte_order) \
                != (24, 32, X.LSBFirst):
            self.stop()
            raise RuntimeError('the X server does not keep 24-bit colour in 32-bit pixels, low byte first')

    def atom(self, name):
        return self.display.intern_atom(name)

    def stop(self):
        if getattr(self, 'display', None) is not None:
            self.display.close()
            self.display = None
        if self.process.poll() is None:
            os.kill(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.kill(self.process.pid, signal.SIGKILL)
                self.process.wait()


# ---------------------------------------------------------------- session

class Session:
    """One private X server with a temporary home, for one test."""

    def __init__(self, name, environment=None, fake_clock=True):
        self.name = name
        self.timer = setting('PLOXA_TIMER')
        self.output = os.path.join(setting('PLOXA_E2E_OUTPUT'), name)
        shutil.rmtree(self.output, ignore_errors=True)
        os.makedirs(self.output)
        self.directory = tempfile.mkdtemp(prefix='ploxa-e2e-')
        self.home = os.path.join(self.directory, 'home')
        self.runtime = os.path.join(self.directory, 'runtime')
        os.mkdir(self.home)
        os.mkdir(self.runtime, 0o700)
        self.extra_environment = dict(environment or {})
        self.clock = FakeClock(os.path.join(self.directory, 'clock')) if fake_clock else None
        self.programs = []
        self._metrics = None
        self._references = {}
        try:
            self.server = XServer(self.directory)
        except BaseException:
            shutil.rmtree(self.directory, ignore_errors=True)
            raise

    def close(self):
        for program in self.programs:
            program.kill()
        self.server.stop()
        # What the program and the server said stays beside the screenshots.
        for index, program in enumerate(self.programs):
            with open(os.path.join(self.output, 'stderr-%d.txt' % index), 'w') as out:
                out.write(program.stderr_text())
        shutil.copy(self.server.log_path, self.output)
        shutil.rmtree(self.directory, ignore_errors=True)

    def environment(self, path=None):
        """The environment of a Qt program in this session: nothing of the
        caller's desktop."""
        env = {
            'PATH': path or '/usr/bin:/bin',
            'HOME': self.home,
            'XDG_RUNTIME_DIR': self.runtime,
            'DISPLAY': self.server.name,
            'QT_QPA_PLATFORM': 'xcb',
            'LANG': 'C.UTF-8',
            'TZ': 'UTC',
        }
        # A sanitizer build's settings reach the program and the helpers.
        for name in ('ASAN_OPTIONS', 'UBSAN_OPTIONS', 'LSAN_OPTIONS'):
            if name in os.environ:
                env[name] = os.environ[name]
        env.update(self.extra_environment)
        return env

    def run_helper(self, arguments):
        result = subprocess.run(arguments, env=self.environment(), stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, timeout=30)
        if result.returncode != 0:
            raise RuntimeError('%s failed (%d): %s' % (arguments[0], result.returncode, result.stderr))
        return result.stdout

    def layout(self):
        if self._metrics is None:
            line = self.run_helper([setting('PLOXA_FONT_METRICS')])
            match = re.search(r'dpi=(\d+) height=(\d+) average=(\d+)', line)
            if not match:
                raise RuntimeError('unexpected metrics: %r' % line)
            self._metrics = Layout(*map(int, match.groups()))
        return self._metrics

    def lcd_reference(self, value, digits, look):
        """The display as it must look showing value in digits cells in the
        given look, rendered offscreen in this X server."""
        key = (value, digits, look)
        if key not in self._references:
            lcd = self.layout().lcd
            window, display = LOOKS[look]
            path = os.path.join(self.output, 'reference-%s-%s-%dcells.png'
                                % (look, value.replace(':', '_') or 'blank', digits))
            self.run_helper([setting('PLOXA_LCD_REFERENCE'), path, value, str(digits), hex_colour(display),
                             'background' if look == 'idle' else hex_colour(window),
                             str(lcd.width), str(lcd.height)])
            self._references[key] = Image.load_png(path)
        return self._references[key]

    def start(self, path=None, stderr_on_terminal=False):
        """Starts the program. With stderr_on_terminal its standard error is
        a pseudo-terminal (so that it rings bells), read by Program.read_terminal."""
        environment = self.environment(path)
        if self.clock:
            environment.update(self.clock.environment())
        program = Program(self, environment, stderr_on_terminal)
        self.programs.append(program)
        return program

    def save(self, image, name):
        path = os.path.join(self.output, name + '.png')
        image.save_png(path)
        return path


class Program:
    def __init__(self, session, environment, stderr_on_terminal):
        self.session = session
        self.server = session.server
        self.on_terminal = stderr_on_terminal
        self.terminal = None
        self.terminal_output = bytearray()
        self.bell_times = []
        self.stderr_path = os.path.join(session.directory, 'stderr-%d.txt' % len(session.programs))
        if stderr_on_terminal:
            self.terminal, secondary = pty.openpty()
            stderr = secondary
        else:
            stderr = open(self.stderr_path, 'wb')
        try:
            self.process = subprocess.Popen([session.timer], env=environment, cwd=session.home,
                                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                            stderr=stderr)
        finally:
            if stderr_on_terminal:
                os.close(secondary)
            else:
                stderr.close()
        self.pid = self.process.pid
        self.window = None
        self.width = self.height = None

    # -- windows

    def top_level_windows(self):
        """The program's top-level windows, mapped or not, as
        (window, viewable, caption, width, height)."""
        pid_atom = self.server.atom('_NET_WM_PID')
        name_atom = self.server.atom('_NET_WM_NAME')
        utf8 = self.server.atom('UTF8_STRING')
        found = []
        for window in self.server.root.query_tree().children:
            try:
                pid = window.get_full_property(pid_atom, X.AnyPropertyType)
                if not pid or pid.value[0] != self.pid:
                    continue
                name = window.get_full_property(name_atom, utf8)
                caption = name.value.decode('utf-8') if name else (window.get_wm_name() or '')
                attributes = window.get_attributes()
                geometry = window.get_geometry()
            except XError:  # a window destroyed meanwhile
                continue
            found.append((window, attributes.map_state == X.IsViewable, caption,
                          geometry.width, geometry.height))
        return found

    def find_window(self, timeout=20):
        """Waits for the mapped window captioned "Ploxa Timer" and its first
        paint; returns the list of all such windows (a test checks it is one)."""
        def mapped():
            if self.process.poll() is not None:
                raise AssertionError('the program ended with status %s before showing its window; stderr:\n%s'
                                     % (self.process.returncode, self.stderr_text()))
            return [w for w in self.top_level_windows() if w[1] and w[2] == WINDOW_CAPTION]

        windows = wait_until(mapped, timeout)
        if not windows:
            raise AssertionError('no mapped window captioned %r within %d s; windows: %r'
                                 % (WINDOW_CAPTION, timeout, self.top_level_windows()))
        self.window, _, _, self.width, self.height = windows[0]
        # Mapped is not yet painted: wait until the window's own colour shows.
        wait_until(lambda: self.screenshot().pixel(2, 2) != (0, 0, 0), 10)
        return windows

    def popup_windows(self):
        """Mapped windows of the program other than the main window (a
        combo box's list, a message box)."""
        return [w for w in self.top_level_windows() if w[1] and w[0].id != self.window.id]

    # -- looking

    def screenshot(self):
        geometry = self.window.get_geometry()
        width, height = geometry.width, geometry.height
        reply = self.window.get_image(0, 0, width, height, X.ZPixmap, 0xffffffff)
        raw = reply.data
        if isinstance(raw, str):
            raw = raw.encode('latin-1')
        if len(raw) != width * height * 4:
            raise RuntimeError('unexpected image of %d bytes for %dx%d' % (len(raw), width, height))
        # 24-bit TrueColor at 32 bits a pixel, least significant byte first: B, G, R, pad.
        rgb = bytearray(width * height * 3)
        rgb[0::3] = raw[2::4]
        rgb[1::3] = raw[1::4]
        rgb[2::3] = raw[0::4]
        return Image(width, height, rgb)

    # -- input

    # Input goes through the XTEST extension, as xdotool sends it, but from
    # this connection: an xdotool run takes about 100 ms, as long as a tick.

    def click(self, x, y):
        """A left click at client coordinates of the main window."""
        display = self.server.display
        origin = self.window.translate_coords(self.server.root, 0, 0)
        xtest.fake_input(display, X.MotionNotify, x=x - origin.x, y=y - origin.y)
        xtest.fake_input(display, X.ButtonPress, 1)
        xtest.fake_input(display, X.ButtonRelease, 1)
        display.sync()

    def keys(self, *names, delay=0.04):
        """Presses and releases each named key (X keysym names) in turn; the
        keys go where the X server sends them (a popup that grabs the keyboard)."""
        display = self.server.display
        for name in names:
            code = display.keysym_to_keycode(XK.string_to_keysym(name))
            if not code:
                raise ValueError('no key for %r' % name)
            xtest.fake_input(display, X.KeyPress, code)
            xtest.fake_input(display, X.KeyRelease, code)
            display.sync()
            time.sleep(delay)

    def close_window(self):
        """Asks the window to close as a window manager does: the client
        message WM_PROTOCOLS with WM_DELETE_WINDOW."""
        protocols = self.server.atom('WM_PROTOCOLS')
        delete = self.server.atom('WM_DELETE_WINDOW')
        message = xevent.ClientMessage(window=self.window, client_type=protocols,
                                       data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        self.window.send_event(message, event_mask=X.NoEventMask)
        self.server.display.flush()

    # -- the process

    def pause(self):
        os.kill(self.pid, signal.SIGSTOP)

    def resume(self):
        os.kill(self.pid, signal.SIGCONT)

    def wait(self, timeout=15):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def kill(self):
        if self.process.poll() is None:
            os.kill(self.pid, signal.SIGKILL)
            self.process.wait()
        if self.terminal is not None:
            self.read_terminal()
            os.close(self.terminal)
            self.terminal = None

    def stderr_text(self):
        if self.on_terminal:
            self.read_terminal()
            # A terminal ends lines in CR LF; bells are not text.
            return self.terminal_output.replace(b'\r', b'').replace(b'\a', b'').decode('utf-8', 'replace')
        try:
            with open(self.stderr_path, 'rb') as source:
                return source.read().decode('utf-8', 'replace')
        except FileNotFoundError:
            return ''

    def read_terminal(self, until=None, timeout=0.0):
        """Reads what reaches the terminal into terminal_output, noting when
        each bell arrives in bell_times, until until(terminal_output) holds or
        timeout seconds have passed. Returns whether until held (without
        until: whether anything came)."""
        start = len(self.terminal_output)
        deadline = time.monotonic() + timeout
        while self.terminal is not None:
            if until is not None and until(self.terminal_output):
                return True
            ready, _, _ = select.select([self.terminal], [], [], max(deadline - time.monotonic(), 0))
            if not ready:
                break
            try:
                chunk = os.read(self.terminal, 4096)
            except OSError:  # EIO: the program has ended and closed its side
                break
            if not chunk:
                break
            arrived = time.monotonic()
            self.bell_times.extend([arrived] * chunk.count(b'\a'))
            self.terminal_output += chunk
        if until is not None:
            return bool(until(self.terminal_output))
        return len(self.terminal_output) > start


# ---------------------------------------------------------------- tests

# What Qt may say on standard error in this bare session without it being the
# program's fault, one pattern a line. With its own HOME, a private
# XDG_RUNTIME_DIR of mode 0700 and no accessibility bus asked for, Qt 6.4 has
# said nothing at all here; a notice that turns up goes in this list, named,
# with why it is harmless.
HARMLESS_NOTICES = [
]


class TestCase(unittest.TestCase):
    """A test with its own X server; helpers that check what the window shows."""

    session_environment = None
    fake_clock = True

    def setUp(self):
        name = self.id().split('.', 1)[-1]
        self.session = Session(name, self.session_environment, self.fake_clock)
        self.addCleanup(self.session.close)
        self.layout = self.session.layout()

    def start(self, **options):
        program = self.session.start(**options)
        windows = program.find_window()
        self.assertEqual(len(windows), 1, 'mapped windows captioned %r: %r' % (WINDOW_CAPTION, windows))
        return program

    def save(self, image, name):
        return self.session.save(image, name)

    def look_faults(self, image, look):
        window, display = LOOKS[look]
        faults = []
        for spot in self.layout.blank_spots:
            if image.pixel(*spot) != window:
                faults.append('window at %s is %s, not %s' % (spot, hex_colour(image.pixel(*spot)),
                                                              hex_colour(window)))
        spot = self.layout.display_background
        if image.pixel(*spot) != display:
            faults.append('display at %s is %s, not %s' % (spot, hex_colour(image.pixel(*spot)),
                                                           hex_colour(display)))
        return faults

    def display_fault(self, image, value, digits, look):
        reference = self.session.lcd_reference(value, digits, look)
        shown = image.crop(self.layout.lcd)
        if shown == reference:
            return None
        return '%d of %d display pixels differ from "%s" in %d cells' % (
            shown.differing_pixels(reference), reference.width * reference.height, value, digits)

    def shows(self, image, value, digits, look):
        return not self.look_faults(image, look) and self.display_fault(image, value, digits, look) is None

    def assertShows(self, image, value, digits, look, name):
        """image shows the look and value; saved as name.png either way."""
        path = self.save(image, name)
        faults = self.look_faults(image, look)
        display = self.display_fault(image, value, digits, look)
        if display:
            faults.append(display)
        if faults:
            self.save(image.crop(self.layout.lcd), name + '-display')
            self.fail('%s (%s look, "%s"): %s' % (path, look, value, '; '.join(faults)))

    def waitForShows(self, program, value, digits, look, name, timeout=10):
        """Waits until the window shows value in the look, then checks it."""
        image = wait_until(lambda: (lambda i: i if self.shows(i, value, digits, look) else None)(
            program.screenshot()), timeout)
        self.assertShows(image or program.screenshot(), value, digits, look, name)
        return image

    def watchShows(self, program, states, name, action=None, timeout=10):
        """Runs action (when given), then takes screenshots until the window
        shows the last of states, each a (value, cells, look); every screenshot
        before must show one of the others. Returns the states in the order
        seen, repeats dropped, and fails on a screenshot that shows none of
        them (saved as name-unexpected)."""
        # The references are made first, so that the first screenshot follows
        # the action as closely as it can.
        for state in states:
            self.session.lcd_reference(*state)
        if action:
            action()
        seen = []
        deadline = time.monotonic() + timeout
        while True:
            image = program.screenshot()
            state = next((s for s in states if self.shows(image, *s)), None)
            if state is None:
                self.fail('%s: the window shows none of %r (seen before: %r): %s'
                          % (name, states, seen, self.save(image, name + '-unexpected')))
            if not seen or seen[-1] != state:
                seen.append(state)
            if state == states[-1]:
                self.save(image, name)
                return seen
            if time.monotonic() >= deadline:
                self.fail('%s: %r not shown within %d s (seen: %r): %s'
                          % (name, states[-1], timeout, seen, self.save(image, name + '-last')))
            time.sleep(0.02)

    def assertEndsCleanly(self, program, expected_lines=()):
        """Closed as a window manager would, the program ends with status 0 and
        says nothing on standard error beyond the notices named above and the
        expected_lines (patterns) that the test names."""
        program.close_window()
        status = program.wait(20)
        text = program.stderr_text()
        self.assertEqual(status, 0, 'exit status %s after WM_DELETE_WINDOW; stderr:\n%s' % (status, text))
        allowed = list(HARMLESS_NOTICES) + list(expected_lines)
        unexpected = [line for line in text.splitlines()
                      if line.strip() and not any(re.search(pattern, line) for pattern in allowed)]
        self.assertEqual(unexpected, [], 'unexpected lines on standard error')
        return text
