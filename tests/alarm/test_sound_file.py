"""The alarm sound, data/mezamasi.wav: a file aplay plays as it is, and one
that tools/make-chime.py makes again byte for byte.

Environment: SOURCE_DIR (the repository), BUILT_SOUND_FILE (the copy beside
the built executable)."""

import array
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import wave

SOURCE_DIR = os.environ["SOURCE_DIR"]
SOUND_FILE = os.path.join(SOURCE_DIR, "data", "mezamasi.wav")
BUILT_SOUND_FILE = os.environ["BUILT_SOUND_FILE"]
MAKE_CHIME = os.path.join(SOURCE_DIR, "tools", "make-chime.py")

WAVE_FORMAT_PCM = 1


def chunks(data):
    """The chunks of a RIFF WAVE file as {id: bytes}, after checking its header."""
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError("not a RIFF WAVE file: %r" % data[:12])
    (riff_size,) = struct.unpack_from("<I", data, 4)
    if riff_size != len(data) - 8:
        raise ValueError("RIFF size %d for a file of %d bytes" % (riff_size, len(data)))
    found = {}
    offset = 12
    while offset + 8 <= len(data):
        name, size = struct.unpack_from("<4sI", data, offset)
        if offset + 8 + size > len(data):
            raise ValueError("chunk %r runs past the end" % name)
        found[name] = data[offset + 8:offset + 8 + size]
        offset += 8 + size + (size & 1)
    return found


class SoundFileTest(unittest.TestCase):
    def setUp(self):
        with open(SOUND_FILE, "rb") as sound:
            self.data = sound.read()

    def test_is_a_short_16_bit_pcm_wave_file(self):
        self.assertLess(len(self.data), 200 * 1024)
        found = chunks(self.data)
        self.assertIn(b"fmt ", found)
        self.assertIn(b"data", found)
        tag, channels, rate, byte_rate, block_align, bits = struct.unpack_from("<HHIIHH", found[b"fmt "])
        self.assertEqual(tag, WAVE_FORMAT_PCM)
        self.assertEqual(bits, 16)
        self.assertIn(channels, (1, 2))
        self.assertEqual(block_align, channels * 2)
        self.assertEqual(byte_rate, rate * block_align)
        self.assertEqual(len(found[b"data"]) % block_align, 0)
        seconds = len(found[b"data"]) / byte_rate
        self.assertTrue(1.5 <= seconds <= 2.5, "lasts %.3f s" % seconds)

    def test_is_audible(self):
        # A generator fault (a zero scale, a wrong sample format) gives a file
        # that plays without error and is never heard.
        with wave.open(SOUND_FILE, "rb") as sound:
            samples = array.array("h", sound.readframes(sound.getnframes()))
        if sys.byteorder == "big":
            samples.byteswap()
        peak = max(abs(s) for s in samples)
        self.assertGreaterEqual(peak, 32767 // 10, "peak %d of 32767" % peak)

    def test_generator_writes_the_same_bytes_again(self):
        with tempfile.TemporaryDirectory(prefix="ploxa-chime-") as scratch:
            output = os.path.join(scratch, "mezamasi.wav")
            subprocess.run([sys.executable, MAKE_CHIME, output], check=True, timeout=300,
                           stdin=subprocess.DEVNULL)
            with open(output, "rb") as made:
                again = made.read()
        self.assertEqual(len(again), len(self.data))
        self.assertTrue(again == self.data, "the generated file differs from data/mezamasi.wav")

    def test_lies_beside_the_built_executable(self):
        with open(BUILT_SOUND_FILE, "rb") as built:
            self.assertTrue(built.read() == self.data, "%s differs from data/mezamasi.wav" % BUILT_SOUND_FILE)


if __name__ == "__main__":
    unittest.main()
