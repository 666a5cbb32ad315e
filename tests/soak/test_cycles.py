"""A long session in the real window: a thousand START/STOP cycles by clicks
on the button, then a hundred countdowns run to their end by moving the clock,
each starting the (stand-in) player once. Afterwards the program holds no more
memory than after its first hundred cycles, the same descriptors, no zombie
child, has said nothing on standard error, and still answers a click."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import soaksession  # noqa: E402
from soaksession import xsession  # noqa: E402

CYCLES = 1000
# The cycles after which the program's footprint is taken as the reference:
# by then every widget has been painted in every look it takes in a cycle.
SETTLED_AFTER = 100
# Every so often a cycle stays running through ticks that follow the clock,
# so that the timer, not only the button, is exercised between the clicks.
TICKED_EVERY = 10
# Every so often the whole window is compared with what it must show.
SAMPLED_EVERY = 100
COUNTDOWNS = 100
# Resident memory may move by this much between the two measurements.
MEMORY_SLACK_KIB = 1024
# Built with AddressSanitizer, the program keeps freed memory in quarantine
# and its resident size says nothing of leaks; LeakSanitizer looks at its exit.
SANITIZED = os.environ.get('PLOXA_SANITIZED') == '1'


class CyclesSoak(soaksession.TestCase):

    def footprint(self, program):
        return soaksession.resident_kib(program.pid), soaksession.open_descriptors(program.pid)

    def assertButtonShows(self, program, reference, caption, name):
        """The button looks as it did in the first cycle with this caption;
        allowed a moment, as a screenshot may fall between two paints."""
        def matches():
            image = program.screenshot()
            return image if image.crop(self.layout.button) == reference else None

        if not xsession.wait_until(matches, 5):
            path = self.save(program.screenshot(), name)
            self.fail('%s: the button does not look as it did reading "%s" in the first cycle' % (path, caption))

    def test_thousand_cycles_and_hundred_expiries_leave_no_trace(self):
        began = time.monotonic()
        program = self.start()
        clock = self.session.clock
        button = self.layout.button.centre
        transitions = 0

        # The button's two faces, as the first cycle shows them.
        program.click(*button)
        self.waitForShows(program, '3:00', 4, 'running', 'first-running')
        stop_face = program.screenshot().crop(self.layout.button)
        program.click(*button)
        self.waitForShows(program, '3:00', 4, 'idle', 'first-idle')
        start_face = program.screenshot().crop(self.layout.button)
        transitions += 2
        self.assertNotEqual(start_face, stop_face, 'the button looks the same reading START and STOP')

        settled = None
        for cycle in range(2, CYCLES + 1):
            program.click(*button)
            self.waitForLook(program, 'running', 'START of cycle %d' % cycle)
            transitions += 1
            if cycle % TICKED_EVERY == 0:
                # A tick that follows the clock, then one that follows it back:
                # the display ends as it began, so every cycle shows 3:00.
                clock.advance(1)
                self.waitForShows(program, '2:59', 4, 'running', 'ticked-2_59')
                clock.advance(-1)
                self.waitForShows(program, '3:00', 4, 'running', 'ticked-3_00')
            if cycle % SAMPLED_EVERY == 0:
                self.assertShows(program.screenshot(), '3:00', 4, 'running', 'sampled-running')
                self.assertButtonShows(program, stop_face, 'STOP', 'sampled-stop-face')
            program.click(*button)
            self.waitForLook(program, 'idle', 'STOP of cycle %d' % cycle)
            transitions += 1
            if cycle % SAMPLED_EVERY == 0:
                self.assertShows(program.screenshot(), '3:00', 4, 'idle', 'sampled-idle')
                self.assertButtonShows(program, start_face, 'START', 'sampled-start-face')
            if cycle == SETTLED_AFTER:
                settled = self.footprint(program)
        self.assertEqual(transitions, 2 * CYCLES, 'looks seen to change')
        after_cycles = self.footprint(program)
        cycles_took = time.monotonic() - began

        # The shortest preset, then countdowns to their end, each by the clock.
        self.pick(program, ['Home', 'Return'])
        self.waitForShows(program, '1:00', 4, 'idle', 'preset-1min')
        for countdown in range(1, COUNTDOWNS + 1):
            program.click(*button)
            self.waitForLook(program, 'running', 'START of countdown %d' % countdown)
            clock.advance(59)
            self.waitForShows(program, '0:01', 4, 'running', 'countdown-0_01')
            clock.advance(1)
            self.waitForShows(program, '0:00', 4, 'expired', 'countdown-expired')
            self.assertTrue(xsession.wait_until(lambda: len(self.players()) >= countdown, 10),
                            'countdown %d: players recorded: %d' % (countdown, len(self.players())))

        # The last players have ended; whatever they left is there to see now.
        time.sleep(0.5)
        zombies = soaksession.zombie_children(program.pid)
        self.assertEqual(zombies, [], 'zombie children of the program (children: %r)'
                         % soaksession.children(program.pid))

        # The window still answers: a START shows the running look and counts
        # the preset, a STOP gives the idle look back, the button's caption with it.
        self.watchShows(program, [('0:00', 4, 'expired'), ('0:00', 4, 'running'), ('1:00', 4, 'running')],
                        'last-running', action=lambda: program.click(*button))
        self.assertButtonShows(program, stop_face, 'STOP', 'last-stop-face')
        program.click(*button)
        self.waitForShows(program, '1:00', 4, 'idle', 'last-idle')
        self.assertButtonShows(program, start_face, 'START', 'last-start-face')

        ended = self.footprint(program)
        took = time.monotonic() - began
        figures = ('resident memory after %d cycles %d KiB, after %d cycles %d KiB, at the end %d KiB; '
                   'descriptors %d, %d, %d; %d cycles took %.1f s, everything %.1f s'
                   % (SETTLED_AFTER, settled[0], CYCLES, after_cycles[0], ended[0],
                      len(settled[1]), len(after_cycles[1]), len(ended[1]), CYCLES, cycles_took, took))
        print('\n' + figures, file=sys.stderr)
        with open(os.path.join(self.session.output, 'figures.txt'), 'w') as out:
            out.write(figures + '\n')

        self.assertEqual(program.stderr_text(), '', 'the program wrote on standard error')
        players = self.players()
        self.assertEqual(len(players), COUNTDOWNS, 'players started by %d expiries' % COUNTDOWNS)
        sound_file = os.path.join(os.path.dirname(os.path.realpath(self.session.timer)), 'mezamasi.wav')
        self.assertEqual([p['args'] for p in players if p['args'] != [sound_file]], [],
                         'players not started on %s alone' % sound_file)
        self.assertEndsCleanly(program)

        # What the program held, measured above while it ran.
        with self.subTest('open descriptors'):
            self.assertEqual(sorted(ended[1]), sorted(settled[1]),
                             'open descriptors after %d cycles: %r; at the end: %r'
                             % (SETTLED_AFTER, settled[1], ended[1]))
        for name, (resident, _) in (('after %d cycles' % CYCLES, after_cycles), ('at the end', ended)):
            with self.subTest('resident memory ' + name):
                if SANITIZED:
                    self.skipTest('resident memory of a sanitized build')
                self.assertLessEqual(abs(resident - settled[0]), MEMORY_SLACK_KIB,
                                     'resident memory %s is %d KiB, after %d cycles it was %d KiB (%+d KiB)'
                                     % (name, resident, SETTLED_AFTER, settled[0], resident - settled[0]))


if __name__ == '__main__':
    unittest.main()
