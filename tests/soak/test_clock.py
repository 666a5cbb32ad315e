"""The wall clock misbehaving under a running countdown in the real window:
set back a day, set forward a day, and passing 2038-01-19 03:14:08 UTC, where
a signed 32-bit count of seconds runs out. The countdown follows the clock as
its tick computes it, and the program lives on."""

import calendar
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import soaksession  # noqa: E402

DAY = 24 * 60 * 60
# The last second a signed 32-bit count holds: 2038-01-19 03:14:07 UTC.
LAST_32BIT_SECOND = 2 ** 31 - 1


class ClockSoak(soaksession.TestCase):

    def start_countdown(self, program):
        """START on the three-minute preset the window opens with, up to
        2:30 shown by the clock."""
        program.click(*self.layout.button.centre)
        self.waitForLook(program, 'running', 'START')
        self.session.clock.advance(30)
        self.waitForShows(program, '2:30', 4, 'running', 'running-2_30')

    def assertExpires(self, program, name):
        self.waitForShows(program, '0:00', 4, 'expired', name)
        self.assertTrue(soaksession.xsession.wait_until(lambda: len(self.players()) == 1, 10),
                        '%s: players started: %d' % (name, len(self.players())))

    def test_clock_set_back_a_day_adds_a_day_to_the_time_left(self):
        program = self.start()
        clock = self.session.clock
        self.start_countdown(program)

        clock.advance(-DAY)
        # 1440 minutes more, shown whole: the display takes the cells the text needs.
        self.waitForShows(program, '1442:30', 7, 'running', 'back-a-day')
        clock.advance(1)
        self.waitForShows(program, '1442:29', 7, 'running', 'back-a-day-counting')
        # The clock put right again: the countdown is where it would have been.
        clock.advance(DAY)
        self.waitForShows(program, '2:29', 4, 'running', 'clock-put-right')
        clock.advance(149)
        self.assertExpires(program, 'expired')
        self.assertEndsCleanly(program)

    def test_clock_set_forward_a_day_ends_the_countdown_at_once(self):
        program = self.start()
        self.start_countdown(program)
        self.session.clock.advance(DAY)
        # Far past its end: 0:00 at once, never a negative time.
        self.assertExpires(program, 'forward-a-day')

        # The next countdown counts from the clock as it now reads.
        program.click(*self.layout.button.centre)
        self.waitForShows(program, '3:00', 4, 'running', 'next-countdown')
        self.session.clock.advance(1)
        self.waitForShows(program, '2:59', 4, 'running', 'next-countdown-2_59')
        self.assertEndsCleanly(program)

    def test_countdown_across_the_end_of_32_bit_seconds(self):
        clock = self.session.clock
        clock.set(LAST_32BIT_SECOND)
        self.assertEqual(calendar.timegm((2038, 1, 19, 3, 14, 7)), clock.now)
        program = self.start()
        program.click(*self.layout.button.centre)
        self.waitForShows(program, '3:00', 4, 'running', 'started-2038-01-19_03_14_07')
        for seconds, shown in ((1, '2:59'), (1, '2:58'), (28, '2:30'), (149, '0:01')):
            clock.advance(seconds)
            self.waitForShows(program, shown, 4, 'running', 'running-' + shown.replace(':', '_'))
        clock.advance(1)
        self.assertExpires(program, 'expired-at-its-length')

        # A countdown started past that second counts the same way.
        program.click(*self.layout.button.centre)
        self.waitForShows(program, '3:00', 4, 'running', 'started-after')
        clock.advance(179)
        self.waitForShows(program, '0:01', 4, 'running', 'after-0_01')
        clock.advance(1)
        self.waitForShows(program, '0:00', 4, 'expired', 'after-expired')
        self.assertEndsCleanly(program)


if __name__ == '__main__':
    unittest.main()
