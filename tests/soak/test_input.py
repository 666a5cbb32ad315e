"""Bad input in the real window's duration list: random text, a paste of ten
thousand characters, text beyond ASCII, Enter and Escape, and many picks from
the open list. The program survives all of it, the list keeps its sixty
entries, and whatever the display shows after each step is what the next
countdown counts down from."""

import os
import random
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import soaksession  # noqa: E402
from soaksession import xsession  # noqa: E402

ENTRIES = 60
# Fixed, so that a failure can be replayed.
SEED = 20240101


def preset(minutes):
    """What the display shows for a preset of minutes: text and cells."""
    return '%d:00' % minutes, 5 if minutes >= 10 else 4


def less_a_second(value):
    minutes, seconds = map(int, value.split(':'))
    left = minutes * 60 + seconds - 1
    return '%d:%02d' % (left // 60, left % 60)


class InputSoak(soaksession.TestCase):

    def setUp(self):
        super().setUp()
        self.random = random.Random(SEED)
        # The preset the display showed last, as the list's entry in minutes.
        self.current_minutes = 3
        self.program = self.start()
        self.display = self.session.server.display

    # -- driving the list's edit part

    def focus_edit(self):
        # Into the edit part, clear of the arrow; then all its text selected,
        # so that what comes next replaces it.
        self.program.click(self.layout.combo.x + 8, self.layout.combo.centre[1])
        soaksession.press_keys(self.display, ['a'], chord=['Control_L'])

    def edit_text(self):
        """The edit part's text, copied by the program to the clipboard."""
        soaksession.clear_clipboard(self.session.server.name)
        soaksession.press_keys(self.display, ['a'], chord=['Control_L'])
        soaksession.press_keys(self.display, ['c'], chord=['Control_L'])
        # Typed keys still queued come first.
        return xsession.wait_until(lambda: soaksession.read_clipboard(self.session.server.name), 60)

    def type_into_list(self, text):
        self.focus_edit()
        soaksession.type_text(self.display, text)

    def paste_into_list(self, text):
        self.focus_edit()
        owner = soaksession.ClipboardOwner(self.session.server.name, text)
        try:
            soaksession.press_keys(self.display, ['v'], chord=['Control_L'])
            # The program has asked for the text once its paste is done.
            asked = xsession.wait_until(lambda: any('text' in r or 'UTF8' in r for r in owner.requests), 10)
            self.assertTrue(asked, 'the program did not ask for the clipboard (requests: %r)' % owner.requests)
        finally:
            owner.stop()

    # -- what the display shows

    def shown_preset(self, name, expected=None, timeout=5):
        """Which preset the display shows in the idle look, (text, cells):
        the expected one looked for first, then "0:00" (no entry) and every
        one the list holds. Fails when it shows none of them."""
        candidates = ([expected] if expected else []) + [('0:00', 4)] + [preset(m) for m in range(1, ENTRIES + 1)]

        def match():
            image = self.program.screenshot()
            if self.look_faults(image, 'idle'):
                return None
            found = next(((value, cells) for value, cells in candidates
                          if self.display_fault(image, value, cells, 'idle') is None), None)
            return (found, image) if found else None

        # Waits a moment for the last change to reach the screen.
        result = xsession.wait_until(match, timeout)
        if not result:
            self.fail('%s: the display shows no preset in the idle look: %s'
                      % (name, self.save(self.program.screenshot(), name + '-unexpected')))
        (value, cells), image = result
        self.save(image, name)
        self.current_minutes = int(value.split(':')[0]) or None
        return value, cells

    def assertNextCountdownAgrees(self, name, expected=None):
        """The display shows a preset; a START counts down from it: its
        first tick past a second of the clock shows one second less, in the
        same cells. "0:00" (no entry) ends the countdown at the first tick.
        Returns the preset shown."""
        value, cells = self.shown_preset(name, expected)
        if expected:
            self.assertEqual((value, cells), expected, '%s: the preset shown' % name)
        button = self.layout.button.centre
        if value == '0:00':
            players = len(self.players())
            self.watchShows(self.program, [('0:00', 4, 'idle'), ('0:00', 4, 'running'), ('0:00', 4, 'expired')],
                            name + '-expired', action=lambda: self.program.click(*button))
            self.assertTrue(xsession.wait_until(lambda: len(self.players()) > players, 10),
                            '%s: the expiry started no player' % name)
        else:
            self.program.click(*button)
            self.waitForLook(self.program, 'running', name + ': START')
            self.session.clock.advance(1)
            self.waitForShows(self.program, less_a_second(value), cells, 'running', name + '-first-second')
            self.program.click(*button)
            self.waitForShows(self.program, less_a_second(value), cells, 'idle', name + '-stopped')
        return value, cells

    def pick(self, keys):
        super().pick(self.program, keys)

    # -- tests

    def test_typed_pasted_and_foreign_text_keep_display_and_countdown_together(self):
        letters = ''.join(self.random.choice('abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ .,;!?-_')
                          for _ in range(200))
        letters = 'q' + letters  # no entry's name starts with a letter
        self.type_into_list(letters)
        self.assertEqual(self.edit_text(), letters, 'the text typed into the list')
        self.assertNextCountdownAgrees('random-letters')

        # Any printable character, digits among them, which the list may
        # complete to an entry's name as they come.
        printable = ''.join(chr(self.random.randrange(0x20, 0x7f)) for _ in range(300))
        self.type_into_list(printable)
        self.assertNextCountdownAgrees('random-printable')

        # Ten thousand keys, each a change of the text that the window answers.
        typed = 'q' + ''.join(self.random.choice('abcdefghijklmnopqrstuvwxyz0123456789 :') for _ in range(9999))
        self.type_into_list(typed)
        self.assertEqual(self.edit_text(), typed, 'the ten thousand characters typed into the list')
        self.assertNextCountdownAgrees('typed-10000')

        pasted = ''.join(self.random.choice('abcdefghijklmnopqrstuvwxyz0123456789 :min') for _ in range(10000))
        pasted = 'x' + pasted[1:]
        self.paste_into_list(pasted)
        self.assertEqual(self.edit_text(), pasted, 'the text pasted into the list')
        self.assertNextCountdownAgrees('pasted-10000')

        foreign = 'éü ßñ 日本語 Ωмин ü'
        self.type_into_list(foreign)
        self.assertEqual(self.edit_text(), foreign, 'the text typed into the list')
        self.assertNextCountdownAgrees('non-ascii')
        # A digit after the foreign text names no entry either.
        self.type_into_list('é7')
        self.assertNextCountdownAgrees('non-ascii-then-digit')

        # After all that, typing an entry's name picks it.
        self.type_into_list('7min')
        self.assertEqual(self.edit_text(), '7min', 'the text typed into the list')
        self.assertNextCountdownAgrees('typed-7min', preset(7))
        self.assertListHoldsSixtyEntries()
        self.assertEndsCleanly(self.program)

    def test_enter_escape_and_repeated_picks(self):
        # Enter on a text that names no entry must not make it one.
        garbage = 'zz-not-an-entry'
        self.type_into_list(garbage)
        soaksession.press_keys(self.display, ['Return', 'KP_Enter', 'Escape', 'Return'])
        self.assertEqual(self.edit_text(), garbage, 'the text after Enter and Escape')
        self.assertNextCountdownAgrees('enter-on-garbage')
        self.assertListHoldsSixtyEntries()

        # Enter and Escape on an entry's name.
        self.type_into_list('12min')
        soaksession.press_keys(self.display, ['Return', 'Escape', 'Return', 'KP_Enter'])
        self.assertNextCountdownAgrees('enter-on-12min', preset(12))

        # Picks from the open list, the same one twice in a row among them,
        # and lists closed with Escape, which pick nothing.
        shown = preset(12)
        choices = [(self.current_minutes or 0) - 1]
        while len(choices) < 13:
            index = self.random.randrange(ENTRIES)
            if index != choices[-1]:
                choices.append(index)
        choices = choices[1:]
        # The entry the list shows, picked again.
        choices[5] = choices[4]
        for number, index in enumerate(choices):
            self.pick(['Home'] + ['Down'] * index + ['Return'])
            shown = preset(index + 1)
            self.assertEqual(self.shown_preset('pick-%d' % number, shown), shown,
                             'pick %d: entry %d' % (number, index + 1))
            if number % 3 == 2:
                self.pick(['Home'] + ['Down'] * self.random.randrange(ENTRIES) + ['Escape'])
                self.assertEqual(self.shown_preset('escaped-%d' % number, shown), shown,
                                 'the display after a list closed with Escape')
            if number % 4 == 3:
                self.assertNextCountdownAgrees('pick-%d-countdown' % number, shown)
        self.assertListHoldsSixtyEntries()
        self.assertEndsCleanly(self.program)

    def assertListHoldsSixtyEntries(self):
        """Home picks 1min, 59 steps down 60min, and a 60th step down finds
        nothing further, nor does End."""
        picks = [(['Home'], 1), (['Home'] + ['Down'] * (ENTRIES - 1), ENTRIES),
                 (['Home'] + ['Down'] * ENTRIES, ENTRIES), (['End'], ENTRIES)]
        # Picking the entry the list already holds need not change the
        # display, which may show a stopped countdown's time: first another.
        if self.current_minutes == 1:
            picks.insert(0, (['Home', 'Down'], 2))
        for keys, minutes in picks:
            self.pick(keys + ['Return'])
            self.assertEqual(self.shown_preset('entries-%d-keys' % len(keys), preset(minutes)), preset(minutes),
                             'the entry picked with %s then Return' % ', '.join(keys[:2] + (['...'] if len(keys) > 2 else [])))


if __name__ == '__main__':
    unittest.main()
