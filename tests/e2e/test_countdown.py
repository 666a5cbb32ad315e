"""A countdown in the real window, against a wall clock that the test moves:
START gives the running look, the display follows the clock, STOP gives the
idle look back and keeps the time, and a program held up catches up with the
clock at once."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession  # noqa: E402


class CountdownTest(xsession.TestCase):

    def test_display_follows_the_clock_and_stop_keeps_the_time(self):
        program = self.start()
        clock = self.session.clock
        program.click(*self.layout.button.centre)
        self.waitForShows(program, '3:00', 4, 'running', 'running')
        # The clock stands still for a second of ticks: a countdown that
        # counted ticks instead of reading the clock would move on here.
        time.sleep(1.0)
        self.assertShows(program.screenshot(), '3:00', 4, 'running', 'running-clock-still')

        clock.advance(1)
        self.waitForShows(program, '2:59', 4, 'running', 'running-2_59')
        clock.advance(29)
        self.waitForShows(program, '2:30', 4, 'running', 'running-2_30')

        program.click(*self.layout.button.centre)
        self.waitForShows(program, '2:30', 4, 'idle', 'stopped-2_30')
        # Stopped, the display no longer follows the clock.
        clock.advance(10)
        time.sleep(0.5)
        self.assertShows(program.screenshot(), '2:30', 4, 'idle', 'stopped-clock-moved')
        self.assertEndsCleanly(program)

    def test_start_after_stop_counts_the_full_preset_again(self):
        program = self.start()
        clock = self.session.clock
        button = self.layout.button.centre
        program.click(*button)
        self.waitForShows(program, '3:00', 4, 'running', 'first-start')
        clock.advance(30)
        self.waitForShows(program, '2:30', 4, 'running', 'first-2_30')
        program.click(*button)
        self.waitForShows(program, '2:30', 4, 'idle', 'stopped')

        # Until its first tick the new countdown shows the stopped time in the
        # running look; then the full three minutes. Whether a screenshot falls
        # before that tick is up to the machine, so each one may show either,
        # but nothing else on the way.
        self.watchShows(program, [('2:30', 4, 'idle'), ('2:30', 4, 'running'), ('3:00', 4, 'running')],
                        'restart-3_00', action=lambda: program.click(*button))
        self.assertEndsCleanly(program)

    def test_held_up_program_shows_the_clock_time_when_it_resumes(self):
        program = self.start()
        clock = self.session.clock
        program.click(*self.layout.button.centre)
        self.waitForShows(program, '3:00', 4, 'running', 'running')
        clock.advance(10)
        self.waitForShows(program, '2:50', 4, 'running', 'running-2_50')

        # Held for three seconds of the clock (and a real second's worth of
        # ticks that never come): once it runs again it shows what the clock
        # says is left, not the time it showed when it was stopped.
        program.pause()
        clock.advance(3)
        time.sleep(1.0)
        program.resume()
        self.watchShows(program, [('2:50', 4, 'running'), ('2:47', 4, 'running')], 'resumed-2_47')
        # Nor does it count the missed ticks afterwards.
        time.sleep(0.5)
        self.assertShows(program.screenshot(), '2:47', 4, 'running', 'resumed-later')
        self.assertEndsCleanly(program)


if __name__ == '__main__':
    unittest.main()
