"""Choosing a duration in the real window's list: the display shows the
preset's full length in the cells it needs, five from ten minutes on, and a
countdown keeps that cell count to its end."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession  # noqa: E402


class PresetTest(xsession.TestCase):

    def start(self):
        # An expiry here plays the sound file: the stand-in aplay comes first on PATH.
        return super().start(path=xsession.setting('PLOXA_FAKE_APLAY_DIR') + ':/usr/bin:/bin')

    def pick(self, program, index):
        """Picks the entry at index from the list as a user does with the
        keyboard: open the list with its arrow, then Home, Down, Return."""
        program.click(*self.layout.combo_arrow)
        popups = xsession.wait_until(program.popup_windows, 10)
        self.assertTrue(popups, 'the list did not open')
        program.keys('Home', *['Down'] * index, 'Return')
        self.assertTrue(xsession.wait_until(lambda: not program.popup_windows(), 10), 'the list did not close')

    def test_twelve_minutes_shows_in_five_cells(self):
        program = self.start()
        self.pick(program, 11)
        self.waitForShows(program, '12:00', 5, 'idle', 'preset-12min')

        # Below ten minutes the countdown keeps its five cells.
        program.click(*self.layout.button.centre)
        self.waitForShows(program, '12:00', 5, 'running', 'running-12_00')
        self.session.clock.advance(2 * 60 + 1)
        self.waitForShows(program, '9:59', 5, 'running', 'running-9_59')
        self.session.clock.advance(10 * 60)
        self.waitForShows(program, '0:00', 5, 'expired', 'expired-5cells')
        self.assertEndsCleanly(program)

    def test_a_shorter_preset_after_an_expiry_gives_four_cells_and_the_idle_look(self):
        program = self.start()
        self.pick(program, 11)
        self.waitForShows(program, '12:00', 5, 'idle', 'preset-12min')
        program.click(*self.layout.button.centre)
        self.waitForShows(program, '12:00', 5, 'running', 'running-12_00')
        self.session.clock.advance(12 * 60)
        self.waitForShows(program, '0:00', 5, 'expired', 'expired-5cells')

        self.pick(program, 1)
        self.waitForShows(program, '2:00', 4, 'idle', 'preset-2min')
        self.assertEndsCleanly(program)


if __name__ == '__main__':
    unittest.main()
