"""The alarm as another process sees it: the bells on the terminal, and the
player that the sound-file alarm starts.

Runs alarm-probe, which sounds the alarm for the kinds on its command line.
The stand-in for aplay is put first on PATH; it logs how it was started.

Environment: ALARM_PROBE (the probe), FAKE_APLAY_DIR (the stand-in's directory).
Usage: test_alarm.py [unittest arguments, e.g. a class name]"""

import os
import pty
import resource
import select
import shutil
import signal
import subprocess
import tempfile
import time
import tty
import unittest

PROBE = os.environ["ALARM_PROBE"]
FAKE_APLAY_DIR = os.environ["FAKE_APLAY_DIR"]
FAKE_APLAY = os.path.realpath(os.path.join(FAKE_APLAY_DIR, "aplay"))

BELL = b"\x07"
# "At once": generous, since the machine may be loaded; the faults it is
# there for wait seconds (the length of the sound) or for ever.
AT_ONCE_MS = 1500
# Nothing here should take long; a hang ends the test instead of the suite.
RUN_TIMEOUT_S = 60
# A player that is still playing while the test looks at it.
LONG_PLAY_S = "120"
# A directory name that a shell, or splitting at blanks, would change.
AWKWARD_NAME = "my timer \"double\" 'single' $HOME `id`;*\nsecond line"


class PlayerLog:
    """What the stand-in for aplay logged about one run of it."""

    def __init__(self, path):
        self.pid = int(os.path.basename(path))
        self.args = []
        with open(path, encoding="ascii") as log:
            for line in log:
                key, _, value = line.rstrip("\n").partition(" ")
                if key == "ppid":
                    self.ppid = int(value)
                elif key == "fds":
                    self.fds = [int(fd) for fd in value.split()]
                elif key == "argc":
                    self.argc = int(value)
                elif key == "arg":
                    self.args.append(bytes.fromhex(value))


class Probe:
    """One run of alarm-probe."""

    def __init__(self, test, command, elapsed_file, calls, linger, **popen):
        self.test = test
        self.elapsed_file = elapsed_file
        self.calls = calls
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE if linger else subprocess.DEVNULL,
                                        **popen)
        self.pid = self.process.pid
        test.addCleanup(self.kill)

    def wait_for_calls(self):
        """The milliseconds each call took, once they are all done."""
        deadline = time.monotonic() + RUN_TIMEOUT_S
        while not os.path.exists(self.elapsed_file):
            if self.process.poll() is not None and not os.path.exists(self.elapsed_file):
                self.test.fail("the probe ended with %d before the calls were done" % self.process.returncode)
            if time.monotonic() > deadline:
                self.test.fail("the calls did not end within %d s" % RUN_TIMEOUT_S)
            time.sleep(0.01)
        with open(self.elapsed_file) as lines:
            elapsed = [float(line) for line in lines]
        self.test.assertEqual(len(elapsed), self.calls)
        return elapsed

    def finish(self):
        """Lets a lingering probe go and waits for its end."""
        if self.process.stdin:
            self.process.stdin.close()
        try:
            returncode = self.process.wait(timeout=RUN_TIMEOUT_S)
        except subprocess.TimeoutExpired:
            self.test.fail("the probe did not end within %d s" % RUN_TIMEOUT_S)
        self.test.assertEqual(returncode, 0)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.process.stdin:
            self.process.stdin.close()


class AlarmTestCase(unittest.TestCase):
    def setUp(self):
        self.scratch = self.make_dir()
        self.log_dir = self.make_dir()
        self.player_pids = set()
        self.runs = 0
        self.addCleanup(self.stop_players)

    def make_dir(self):
        directory = tempfile.TemporaryDirectory(prefix="ploxa-alarm-")
        self.addCleanup(directory.cleanup)
        return directory.name

    def copy_probe(self, directory):
        """The probe as an executable of that name in Directory, with no sound file beside it."""
        os.makedirs(directory, exist_ok=True)
        target = os.path.join(directory, "ploxa-timer")
        shutil.copy2(PROBE, target)
        return target

    def environment(self, path, **extra):
        env = {"PATH": path, "FAKE_APLAY_LOG": self.log_dir, "FAKE_APLAY_SECONDS": "0",
               "HOME": self.scratch, "LC_ALL": "C"}
        env.update(extra)
        return env

    def start_probe(self, kinds, executable=PROBE, linger=False,
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **popen):
        self.runs += 1
        elapsed_file = os.path.join(self.scratch, "elapsed-%d" % self.runs)
        command = [executable, "--elapsed", elapsed_file] + (["--linger"] if linger else [])
        return Probe(self, command + [str(kind) for kind in kinds], elapsed_file, len(kinds), linger,
                     stdout=stdout, stderr=stderr, **popen)

    def run_probe(self, kinds, **options):
        """Runs the probe to its end; the milliseconds each call took."""
        probe = self.start_probe(kinds, **options)
        probe.finish()
        return probe.wait_for_calls()

    def logs(self):
        names = [name for name in os.listdir(self.log_dir) if not name.startswith(".")]
        found = [PlayerLog(os.path.join(self.log_dir, name)) for name in sorted(names)]
        self.player_pids.update(log.pid for log in found)
        return found

    def wait_for_players(self, count, timeout=20.0):
        deadline = time.monotonic() + timeout
        while len(self.logs()) < count and time.monotonic() < deadline:
            time.sleep(0.02)
        found = self.logs()
        self.assertEqual(len(found), count, "players started: %d" % len(found))
        return found

    def stop_players(self):
        # Only the stand-ins this test started: a recycled pid is not killed.
        try:
            self.logs()
        except OSError:
            pass
        for pid in self.player_pids:
            try:
                if os.path.realpath("/proc/%d/exe" % pid) == FAKE_APLAY:
                    os.kill(pid, signal.SIGKILL)
            except OSError:
                pass


def state(pid):
    """The process state letter of Pid, or None when it is gone."""
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().rpartition(")")[2].split()[0]
    except (OSError, IndexError):
        return None


def playing(pid):
    return state(pid) in ("R", "S", "D")


def children(pid):
    """The children of Pid, zombies included, as "pid (state)"."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat:
                fields = stat.read().rpartition(")")[2].split()
        except OSError:
            continue  # ended meanwhile
        if len(fields) > 1 and int(fields[1]) == pid:
            found.append("%s (%s)" % (entry, fields[0]))
    return found


class PlayerTest(AlarmTestCase):
    """Kind 0 with the stand-in for aplay on PATH."""

    def test_player_gets_the_sound_file_beside_the_real_executable_as_one_argument(self):
        real_dir = os.path.join(self.scratch, AWKWARD_NAME)
        real = self.copy_probe(real_dir)
        link_dir = os.path.join(self.scratch, "links")
        os.mkdir(link_dir)
        link = os.path.join(link_dir, "ploxa-timer")
        os.symlink(real, link)
        # A missing directory and a non-executable aplay come first, as
        # execvp would pass them over. There is no sound file: the alarm
        # does not look before it starts the player.
        not_executable_dir = os.path.join(self.scratch, "not-executable")
        os.mkdir(not_executable_dir)
        with open(os.path.join(not_executable_dir, "aplay"), "w") as script:
            script.write("#!/bin/sh\nexit 0\n")
        path = ":".join([os.path.join(self.scratch, "missing"), not_executable_dir, FAKE_APLAY_DIR])

        self.run_probe([0], executable=link, env=self.environment(path))

        [player] = self.wait_for_players(1)
        self.assertEqual(player.argc, 1)
        self.assertEqual(player.args, [os.fsencode(real_dir) + b"/mezamasi.wav"])

    def test_player_is_neither_a_child_nor_a_zombie_of_the_program(self):
        # The player ends at once, so that one left a child would soon be a zombie.
        probe = self.start_probe([0], linger=True, env=self.environment(FAKE_APLAY_DIR))
        [took] = probe.wait_for_calls()
        self.assertLess(took, AT_ONCE_MS)
        self.assertEqual(children(probe.pid), [], "right after the call")
        [player] = self.wait_for_players(1)
        self.assertNotEqual(player.ppid, probe.pid, "the player was started as the program's child")
        deadline = time.monotonic() + 20
        while state(player.pid) not in (None, "Z") and time.monotonic() < deadline:
            time.sleep(0.02)
        self.assertIn(state(player.pid), (None, "Z"), "the stand-in did not end")
        self.assertEqual(children(probe.pid), [], "after the player ended")
        probe.finish()

    def test_player_shares_only_environment_working_directory_and_standard_streams(self):
        working_dir = self.make_dir()
        out_path = os.path.join(self.scratch, "stdout")
        err_path = os.path.join(self.scratch, "stderr")
        env = self.environment(FAKE_APLAY_DIR, FAKE_APLAY_SECONDS=LONG_PLAY_S,
                               PLOXA_ALARM_MARKER="handed down")
        # Descriptors the program holds that are not the player's business,
        # low and high ones, left open across exec.
        read_end, write_end = os.pipe()
        extra = [read_end, write_end, os.open(os.devnull, os.O_RDONLY)]
        soft_limit = resource.getrlimit(resource.RLIMIT_NOFILE)[0]
        for high in sorted({255, min(19000, soft_limit - 1)}):
            extra.append(os.dup2(read_end, high))
        for fd in extra:
            self.addCleanup(os.close, fd)

        with open(out_path, "wb") as out, open(err_path, "wb") as err:
            [took] = self.run_probe([0], env=env, stdout=out, stderr=err, cwd=working_dir, pass_fds=extra)

        self.assertLess(took, AT_ONCE_MS, "the call waited for the player")
        [player] = self.wait_for_players(1)
        self.assertEqual(player.fds, [0, 1, 2])
        # While it plays, what it shares with the program can be read off /proc.
        self.assertTrue(playing(player.pid), "the player is not playing")
        proc = "/proc/%d" % player.pid
        self.assertEqual(os.readlink(proc + "/cwd"), os.path.realpath(working_dir))
        self.assertEqual(os.readlink(proc + "/fd/1"), os.path.realpath(out_path))
        self.assertEqual(os.readlink(proc + "/fd/2"), os.path.realpath(err_path))
        with open(proc + "/environ", "rb") as environ:
            variables = environ.read().split(b"\0")
        self.assertIn(b"PLOXA_ALARM_MARKER=handed down", variables)

    def test_second_alarm_starts_a_second_player_while_the_first_plays(self):
        env = self.environment(FAKE_APLAY_DIR, FAKE_APLAY_SECONDS=LONG_PLAY_S)
        elapsed = self.run_probe([0, 0], env=env)

        self.assertTrue(all(took < AT_ONCE_MS for took in elapsed), "a call waited: %s ms" % elapsed)
        first, second = self.wait_for_players(2)
        self.assertNotEqual(first.pid, second.pid)
        self.assertEqual(first.args, second.args)
        for player in (first, second):
            self.assertTrue(playing(player.pid), "player %d was stopped" % player.pid)


class NoPlayerTest(AlarmTestCase):
    """Kind 0 where nothing can be played: nothing is reported, nothing waits."""

    def test_nothing_reported_and_no_delay(self):
        empty_dir = self.make_dir()
        not_executable_dir = self.make_dir()
        with open(os.path.join(not_executable_dir, "aplay"), "w") as script:
            script.write("#!/bin/sh\necho played\n")
        cases = [
            ("no aplay on the search path, no sound file", empty_dir, False),
            ("no aplay on the search path, a sound file", empty_dir, True),
            ("aplay not executable", not_executable_dir, True),
        ]
        for name, path, with_sound_file in cases:
            with self.subTest(name):
                probe_dir = self.make_dir()
                probe = self.copy_probe(probe_dir)
                if with_sound_file:
                    with open(os.path.join(probe_dir, "mezamasi.wav"), "wb") as sound:
                        sound.write(b"RIFF")
                with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
                    [took] = self.run_probe([0], executable=probe, env=self.environment(path),
                                            stdout=out, stderr=err)
                    out.seek(0)
                    err.seek(0)
                    self.assertEqual(out.read(), b"")
                    self.assertEqual(err.read(), b"")
                self.assertLess(took, AT_ONCE_MS)


class Terminals:
    """Standard output and standard error for the probe: each a pseudo-terminal
    or a file, and what arrived on each terminal, with the time of arrival."""

    def __init__(self, test, stdout_terminal, stderr_terminal):
        self.masters = {}
        self.files = {}
        self.arrivals = {"stdout": [], "stderr": []}
        self.handed = {}
        for name, terminal in (("stdout", stdout_terminal), ("stderr", stderr_terminal)):
            if terminal:
                master, slave = pty.openpty()
                tty.setraw(slave)  # the bytes as written, no line discipline in between
                test.addCleanup(os.close, master)
                self.masters[master] = name
                self.handed[name] = slave
            else:
                file = tempfile.TemporaryFile()
                test.addCleanup(file.close)
                self.files[name] = file
                self.handed[name] = file.fileno()

    def run(self, test, kinds, env):
        """Runs the probe on these streams to its end, reading the terminals
        meanwhile; the milliseconds each call took."""
        probe = test.start_probe(kinds, env=env, stdout=self.handed["stdout"], stderr=self.handed["stderr"])
        for name, fd in self.handed.items():
            if name not in self.files:
                os.close(fd)  # so that the terminal ends when the probe's side closes
        closed = self.read_until_closed(RUN_TIMEOUT_S)
        probe.finish()
        test.assertTrue(closed, "a terminal was still held open after %d s" % RUN_TIMEOUT_S)
        return probe.wait_for_calls()

    def read_until_closed(self, timeout):
        """Reads every terminal until no process holds its other side."""
        open_masters = set(self.masters)
        deadline = time.monotonic() + timeout
        while open_masters and time.monotonic() < deadline:
            ready, _, _ = select.select(list(open_masters), [], [], 0.5)
            now = time.monotonic()
            for master in ready:
                try:
                    data = os.read(master, 256)
                except OSError:  # EIO: the other side is closed
                    data = b""
                if not data:
                    open_masters.discard(master)
                    continue
                self.arrivals[self.masters[master]].extend((now, bytes([b])) for b in data)
        return not open_masters

    def received(self, name):
        if name in self.files:
            file = self.files[name]
            file.seek(0)
            return file.read()
        return b"".join(data for _, data in self.arrivals[name])

    def times(self, name):
        return [at for at, _ in self.arrivals[name]]


class BellTest(AlarmTestCase):
    """Kind 1: five bells, 500 ms apart, on the first of stderr and stdout that is a terminal."""

    def test_bells(self):
        cases = [
            ("both terminals: stderr", True, True, "stderr"),
            ("only stderr a terminal", False, True, "stderr"),
            ("only stdout a terminal", True, False, "stdout"),
        ]
        for name, stdout_terminal, stderr_terminal, ringing in cases:
            with self.subTest(name):
                terminals = Terminals(self, stdout_terminal, stderr_terminal)
                [took] = terminals.run(self, [1], self.environment(FAKE_APLAY_DIR))
                silent = "stdout" if ringing == "stderr" else "stderr"
                self.assertEqual(terminals.received(ringing), BELL * 5)
                self.assertEqual(terminals.received(silent), b"")
                # Lower bounds only: a late reader can shorten a gap by as much
                # as it was late, so each keeps 50 ms of the 500 in hand.
                times = terminals.times(ringing)
                gaps = [round((b - a) * 1000) for a, b in zip(times, times[1:])]
                self.assertTrue(all(gap >= 450 for gap in gaps), "gaps in ms: %s" % gaps)
                self.assertGreaterEqual(times[-1] - times[0], 1.9, "gaps in ms: %s" % gaps)
                self.assertGreaterEqual(took, 2000)

    def test_no_terminal_no_bells_but_the_same_pauses(self):
        terminals = Terminals(self, False, False)
        [took] = terminals.run(self, [1], self.environment(FAKE_APLAY_DIR))
        self.assertEqual(terminals.received("stdout"), b"")
        self.assertEqual(terminals.received("stderr"), b"")
        self.assertGreaterEqual(took, 2000)


class SilentKindTest(AlarmTestCase):
    """Every kind but 0 and 1 does nothing, even with terminals to ring and a player at hand."""

    def test_silent_kinds(self):
        for kind in (2, -1, 7, 2147483647):
            with self.subTest(kind=kind):
                self.log_dir = self.make_dir()
                terminals = Terminals(self, True, True)
                # Kind 0 after it starts the one player there should be, so
                # that an empty log proves more than a missing stand-in.
                took, _ = terminals.run(self, [kind, 0], self.environment(FAKE_APLAY_DIR))
                self.assertLess(took, AT_ONCE_MS)
                self.assertEqual(terminals.received("stderr"), b"")
                self.assertEqual(terminals.received("stdout"), b"")
                # The terminals close only when the player has ended too, so
                # any player kind would have started has logged by now.
                [player] = self.wait_for_players(1)
                self.assertEqual(player.argc, 1)


if __name__ == "__main__":
    unittest.main()
