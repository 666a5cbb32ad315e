"""The end of a countdown in the real window: the expired look with "0:00",
and the alarm: the real aplay playing the real mezamasi.wav into a file through
ALSA's file plugin, or the terminal bells, rung while the expired look is
already on the screen."""

import os
import re
import struct
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession  # noqa: E402


def wav_samples(path):
    """The bytes of a RIFF WAVE file's data chunk, and its bytes a second."""
    with open(path, 'rb') as source:
        blob = source.read()
    if blob[:4] != b'RIFF' or blob[8:12] != b'WAVE':
        raise ValueError('%s is no WAVE file' % path)
    chunks = {}
    position = 12
    while position + 8 <= len(blob):
        tag, size = struct.unpack('<4sI', blob[position:position + 8])
        chunks.setdefault(tag, blob[position + 8:position + 8 + size])
        position += 8 + size + (size & 1)
    if b'fmt ' not in chunks or b'data' not in chunks:
        raise ValueError('%s lacks its fmt or data chunk' % path)
    byte_rate = struct.unpack('<I', chunks[b'fmt '][8:12])[0]
    return chunks[b'data'], byte_rate


def wait_for_whole_file(path, least, timeout=20, quiet=1.0):
    """Waits until path holds at least least bytes and has stopped growing
    for quiet seconds; returns its bytes (or what there is at the timeout)."""
    deadline = time.monotonic() + timeout
    size, since = -1, time.monotonic()
    while time.monotonic() < deadline:
        now = os.path.getsize(path) if os.path.exists(path) else -1
        if now != size:
            size, since = now, time.monotonic()
        elif size >= least and time.monotonic() - since >= quiet:
            break
        time.sleep(0.1)
    if not os.path.exists(path):
        return None
    with open(path, 'rb') as source:
        return source.read()


class ExpiryTest(xsession.TestCase):

    def setUp(self):
        super().setUp()
        # The default sound device of every ALSA program in this session:
        # the samples go to a file, through the null device, as raw bytes.
        self.pcm_path = os.path.join(self.session.directory, 'played.raw')
        with open(os.path.join(self.session.home, '.asoundrc'), 'w') as out:
            out.write('pcm.!default {\n'
                      '  type file\n'
                      '  slave.pcm null\n'
                      '  file "%s"\n'
                      '  format raw\n'
                      '}\n' % self.pcm_path)

    def test_sound_file_is_played_whole_by_aplay(self):
        # PATH holds only the system's directories: the real aplay.
        program = self.start()
        clock = self.session.clock
        button = self.layout.button.centre
        # The first alarm item, wav, is chosen from the start.
        program.click(*button)
        self.waitForShows(program, '3:00', 4, 'running', 'running')
        clock.advance(179)
        self.waitForShows(program, '0:01', 4, 'running', 'running-0_01')
        clock.advance(1)
        self.waitForShows(program, '0:00', 4, 'expired', 'expired')

        expected, byte_rate = wav_samples(xsession.setting('PLOXA_SOUND_FILE'))
        played = wait_for_whole_file(self.pcm_path, len(expected))
        self.assertIsNotNone(played, 'nothing was played: no %s' % self.pcm_path)
        self.assertGreaterEqual(len(played), len(expected), 'played %d of the %d sample bytes'
                                % (len(played), len(expected)))
        self.assertTrue(played[:len(expected)] == expected,
                        'the bytes played are not the samples of mezamasi.wav')
        # aplay fills its last period up with silence, less than its buffer of
        # at most half a second.
        padding = played[len(expected):]
        self.assertEqual(padding.strip(b'\0'), b'', 'something else than silence after the samples')
        self.assertLess(len(padding), byte_rate // 2, 'more than half a second of silence after the samples')

        # The expiry readied the form: the next click starts a new countdown,
        # which shows 0:00 in the running look until its first tick.
        self.watchShows(program, [('0:00', 4, 'expired'), ('0:00', 4, 'running'), ('3:00', 4, 'running')],
                        'started-again', action=lambda: program.click(*button))

        # aplay writes to the program's standard error, and names the file it
        # was given: the one beside the executable.
        sound_file = os.path.join(os.path.dirname(os.path.realpath(self.session.timer)), 'mezamasi.wav')
        text = self.assertEndsCleanly(program, [r"^Playing WAVE '%s' : " % re.escape(sound_file)])
        self.assertIn("Playing WAVE '%s'" % sound_file, text)

    def test_bells_ring_with_the_expired_look_on_screen(self):
        program = self.start(stderr_on_terminal=True)
        clock = self.session.clock
        program.click(*self.layout.middle_radio_item)
        program.click(*self.layout.button.centre)
        self.waitForShows(program, '3:00', 4, 'running', 'running')
        # An hour past the end: the display still reads 0:00, never a negative time.
        clock.advance(3600)
        self.assertTrue(program.read_terminal(lambda out: b'\a' in out, timeout=15),
                        'no bell within 15 s of the end; terminal: %r' % bytes(program.terminal_output))

        # The window thread sleeps between the bells: what is on the screen
        # now was put there before the first one.
        image = program.screenshot()
        program.read_terminal()
        bells_by_then = len(program.bell_times)
        self.assertShows(image, '0:00', 4, 'expired', 'expired-during-bells')
        self.assertLess(bells_by_then, 5, 'the screenshot came after the last bell')

        self.assertTrue(program.read_terminal(lambda out: out.count(b'\a') >= 5, timeout=15),
                        'bells: %d' % len(program.bell_times))
        # Four pauses of 500 ms. Bells read late arrive together, so only the
        # whole span is measured, with room for a first bell read late.
        span = program.bell_times[4] - program.bell_times[0]
        self.assertGreaterEqual(span, 1.5, 'first to fifth bell: %.3f s' % span)
        # No sixth bell, and the expired look stays.
        program.read_terminal(timeout=1.0)
        self.assertEqual(len(program.bell_times), 5, 'bells rung')
        self.assertShows(program.screenshot(), '0:00', 4, 'expired', 'expired-after-bells')
        self.assertFalse(os.path.exists(self.pcm_path), 'the bell alarm played the sound file too')
        self.assertEndsCleanly(program)


if __name__ == '__main__':
    unittest.main()
