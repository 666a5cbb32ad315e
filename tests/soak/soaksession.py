"""What the soak tests need beyond the end-to-end harness of tests/e2e
(xsession): a look at the program as a process (resident memory, open
descriptors, zombie children), a quick look at the window's colours, the
players that the stand-in aplay recorded, typing any text through XTEST
(characters without a key get a spare keycode for the moment), and the X
clipboard from both sides: owning it to paste a text into the program, and
asking for it to read back what the program copied.

The paths come from the environment that tests/soak/CMakeLists.txt gives each
test, the same as the end-to-end tests get.
"""

import os
import select
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, 'e2e'))
import xsession  # noqa: E402

from Xlib import X, XK, Xatom, display as xdisplay  # noqa: E402
from Xlib.ext import xtest  # noqa: E402
from Xlib.protocol import event as xevent  # noqa: E402

LOOKS = xsession.LOOKS


# ---------------------------------------------------------------- the process

def resident_kib(pid):
    """VmRSS of the process, in KiB."""
    with open('/proc/%d/status' % pid) as status:
        for line in status:
            if line.startswith('VmRSS:'):
                return int(line.split()[1])
    raise RuntimeError('no VmRSS for process %d' % pid)


def open_descriptors(pid):
    """The process's open descriptors as {number: what it points to}."""
    directory = '/proc/%d/fd' % pid
    found = {}
    for name in os.listdir(directory):
        try:
            found[int(name)] = os.readlink(os.path.join(directory, name))
        except FileNotFoundError:  # closed meanwhile
            pass
    return found


def children(pid):
    """The processes whose parent is pid, as [(pid, state, command)]."""
    found = []
    for name in os.listdir('/proc'):
        if not name.isdigit():
            continue
        try:
            with open('/proc/%s/stat' % name) as source:
                stat = source.read()
        except (FileNotFoundError, ProcessLookupError):
            continue
        # pid (command) state ppid ...: the command may hold blanks and parentheses.
        command = stat[stat.index('(') + 1:stat.rindex(')')]
        state, parent = stat[stat.rindex(')') + 2:].split()[:2]
        if int(parent) == pid:
            found.append((int(name), state, command))
    return found


def zombie_children(pid):
    return [child for child in children(pid) if child[1] == 'Z']


# ---------------------------------------------------------------- the test case

class TestCase(xsession.TestCase):
    """An end-to-end test whose program finds the stand-in aplay first on
    PATH; each player it starts leaves a record in self.player_log."""

    def setUp(self):
        super().setUp()
        self.player_log = os.path.join(self.session.directory, 'players')
        os.mkdir(self.player_log)
        self.session.extra_environment['FAKE_APLAY_LOG'] = self.player_log

    def start(self, **options):
        path = xsession.setting('PLOXA_FAKE_APLAY_DIR') + ':/usr/bin:/bin'
        return super().start(path=path, **options)

    def players(self):
        """The records of the players started so far, oldest first: dicts
        with the player's 'pid', its parent's 'ppid', 'argc' and 'args'."""
        records = []
        for name in os.listdir(self.player_log):
            if name.startswith('.'):  # still being written
                continue
            path = os.path.join(self.player_log, name)
            record = {'pid': int(name), 'args': [], 'time': os.stat(path).st_mtime}
            with open(path) as source:
                for line in source:
                    key, _, value = line.rstrip('\n').partition(' ')
                    if key == 'arg':
                        record['args'].append(bytes.fromhex(value).decode('utf-8', 'replace'))
                    elif key in ('ppid', 'argc'):
                        record[key] = int(value)
            records.append(record)
        records.sort(key=lambda r: r['time'])
        return records

    def look_now(self, program):
        """The look the window's colours show at this moment ('idle',
        'running', 'expired'), or None: two pixels, not a screenshot."""
        def pixel(x, y):
            raw = program.window.get_image(x, y, 1, 1, X.ZPixmap, 0xffffffff).data
            if isinstance(raw, str):
                raw = raw.encode('latin-1')
            return (raw[2], raw[1], raw[0])

        window = pixel(*self.layout.blank_spots[2])
        shown = pixel(*self.layout.display_background)
        return next((name for name, colours in LOOKS.items() if colours == (window, shown)), None)

    def waitForLook(self, program, look, what, timeout=10):
        """Waits until the window's colours show look; fails naming what."""
        seen = xsession.wait_until(lambda: self.look_now(program) == look, timeout, interval=0.002)
        if not seen:
            image = program.screenshot()
            self.fail('%s: the window does not show the %s look within %d s (it shows %s): %s'
                      % (what, look, timeout, self.look_now(program), self.save(image, 'no-%s-look' % look)))

    def pick(self, program, keys):
        """Opens the duration list with its arrow and sends keys (X keysym
        names) to the open list, which holds the keyboard; the last key should
        close it (Return or Escape)."""
        program.click(*self.layout.combo_arrow)
        popups = xsession.wait_until(program.popup_windows, 10)
        self.assertTrue(popups, 'the list did not open')
        # Mapped, the list has asked for the keyboard; a moment for the server
        # to grant it before the first key.
        time.sleep(0.05)
        press_keys(self.session.server.display, keys)
        self.assertTrue(xsession.wait_until(lambda: not program.popup_windows(), 10), 'the list did not close')


# ---------------------------------------------------------------- keyboard

def keysym_of(character):
    code = ord(character)
    if 0x20 <= code <= 0x7e or 0xa0 <= code <= 0xff:
        return code  # Latin-1 keysyms are the code points
    return 0x01000000 + code  # the Unicode keysyms


def _tap(display, keycode, shifted=False):
    shift = display.keysym_to_keycode(0xffe1)  # Shift_L
    if shifted:
        xtest.fake_input(display, X.KeyPress, shift)
    xtest.fake_input(display, X.KeyPress, keycode)
    xtest.fake_input(display, X.KeyRelease, keycode)
    if shifted:
        xtest.fake_input(display, X.KeyRelease, shift)


def press_keys(display, names, chord=()):
    """Taps each named key in turn (X keysym names), with the keys of chord
    (modifier names such as 'Control_L') held down throughout."""
    held = []
    for name in chord:
        code = display.keysym_to_keycode(XK.string_to_keysym(name))
        xtest.fake_input(display, X.KeyPress, code)
        held.append(code)
    for name in names:
        code = display.keysym_to_keycode(XK.string_to_keysym(name))
        if not code:
            raise ValueError('no key for %r' % name)
        _tap(display, code)
    for code in reversed(held):
        xtest.fake_input(display, X.KeyRelease, code)
    display.sync()


def type_text(display, text, chunk=50, pause=0.01):
    """Types text through XTEST as a user at a keyboard would. Characters
    that the keyboard map has no key for (é, ü, 日, ...) are put on spare
    keycodes (no keysym at all) for the time of typing, as xdotool does; the
    map is restored afterwards. Keys go out chunk at a time, with a pause, so
    that the program's input queue never holds thousands of them."""
    first = display.display.info.min_keycode
    count = display.display.info.max_keycode - first + 1
    mapping = display.get_keyboard_mapping(first, count)
    width = len(mapping[0])
    spare = [first + i for i, syms in enumerate(mapping) if not any(syms)]
    keys = {}  # character -> (keycode, shifted)
    remapped = {}
    for character in set(text):
        keysym = keysym_of(character)
        choice = next(((code, index == 1) for code, index in display.keysym_to_keycodes(keysym)
                       if index in (0, 1)), None)
        if choice is None:
            if not spare:
                raise ValueError('no spare keycode left for %r' % character)
            code = spare.pop(0)
            remapped[code] = keysym
            choice = (code, False)
        keys[character] = choice
    for code, keysym in remapped.items():
        display.change_keyboard_mapping(code, [(keysym,) * width])
    if remapped:
        display.sync()
        # The program learns of the new map from the server's notice, which
        # reaches it before these keys; a moment lets it settle all the same.
        time.sleep(0.2)
    try:
        for start in range(0, len(text), chunk):
            for character in text[start:start + chunk]:
                code, shifted = keys[character]
                _tap(display, code, shifted)
            display.sync()
            time.sleep(pause)
    finally:
        for code in remapped:
            display.change_keyboard_mapping(code, [(X.NoSymbol,) * width])
        display.sync()


# ---------------------------------------------------------------- clipboard

class ClipboardOwner:
    """Owns the CLIPBOARD selection on its own connection and hands out text
    as UTF8_STRING (and the MIME type Qt prefers) to whoever asks, from a
    thread, until stopped or until another client takes the selection."""

    def __init__(self, display_name, text):
        self.data = text.encode('utf-8')
        self.display = xdisplay.Display(display_name)
        self.window = self.display.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        atom = self.display.intern_atom
        self.selection = atom('CLIPBOARD')
        self.targets = atom('TARGETS')
        self.text_types = [atom('UTF8_STRING'), atom('text/plain;charset=utf-8')]
        self.requests = []
        self.lost = False
        self.window.set_selection_owner(self.selection, X.CurrentTime)
        self.display.sync()
        if self.display.get_selection_owner(self.selection) != self.window:
            raise RuntimeError('could not take the CLIPBOARD selection')
        self._stop = False
        self._thread = threading.Thread(target=self._serve, daemon=True)
        self._thread.start()

    def _serve(self):
        while not self._stop:
            if not self.display.pending_events():
                select.select([self.display.fileno()], [], [], 0.05)
                if not self.display.pending_events():
                    continue
            event = self.display.next_event()
            if event.type == X.SelectionClear:
                self.lost = True
            elif event.type == X.SelectionRequest:
                self._answer(event)

    def _answer(self, request):
        self.requests.append(self.display.get_atom_name(request.target))
        target_property = request.property or request.target
        if request.target == self.targets:
            request.requestor.change_property(target_property, Xatom.ATOM, 32,
                                              [self.targets] + self.text_types)
        elif request.target in self.text_types:
            request.requestor.change_property(target_property, request.target, 8, self.data)
        else:
            target_property = X.NONE
        notice = xevent.SelectionNotify(time=request.time, requestor=request.requestor,
                                        selection=request.selection, target=request.target,
                                        property=target_property)
        request.requestor.send_event(notice)
        self.display.flush()

    def stop(self):
        self._stop = True
        self._thread.join(5)
        self.display.close()


def clear_clipboard(display_name):
    """Leaves the CLIPBOARD selection without owner, so that what is read
    next cannot be an older copy."""
    ClipboardOwner(display_name, '').stop()  # the owner's window goes with its connection


def read_clipboard(display_name, timeout=10):
    """The text that the CLIPBOARD selection's owner gives as UTF8_STRING,
    or None when there is no owner or it refuses."""
    connection = xdisplay.Display(display_name)
    try:
        window = connection.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        selection = connection.intern_atom('CLIPBOARD')
        utf8 = connection.intern_atom('UTF8_STRING')
        landing = connection.intern_atom('SOAK_CLIPBOARD')
        window.convert_selection(selection, utf8, landing, X.CurrentTime)
        connection.flush()
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not connection.pending_events():
                select.select([connection.fileno()], [], [], 0.05)
                continue
            event = connection.next_event()
            if event.type == X.SelectionNotify:
                if event.property == X.NONE:
                    return None
                reply = window.get_full_property(landing, X.AnyPropertyType, sizehint=1 << 20)
                value = reply.value if reply else b''
                if isinstance(value, str):
                    value = value.encode('latin-1')
                return bytes(value).decode('utf-8')
        raise AssertionError('no answer for the CLIPBOARD selection within %d s' % timeout)
    finally:
        connection.close()
