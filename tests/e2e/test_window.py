"""The main window as the real program opens it in an X server: one window,
sized by the font it gets, in the idle look with "3:00", and closed as a window
manager closes it."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession  # noqa: E402


class WindowTest(xsession.TestCase):
    # The window only has to open and close; the real clock does.
    fake_clock = False

    def test_opens_one_window_in_the_idle_look(self):
        program = self.start()
        windows = [w for w in program.top_level_windows() if w[1]]
        self.assertEqual([(w[2], w[3], w[4]) for w in windows],
                         [('Ploxa Timer',) + self.layout.client],
                         'mapped windows of the program (caption, width, height) for %r' % self.layout)
        self.waitForShows(program, '3:00', 4, 'idle', 'idle')

    def test_closing_the_window_ends_the_program_with_status_0(self):
        program = self.start()
        self.assertEndsCleanly(program)

    def test_display_references_tell_the_times_apart(self):
        # The comparisons of every other test are only as good as this: each
        # time and cell count renders differently, and none is a blank display.
        references = {key: self.session.lcd_reference(*key) for key in [
            ('3:00', 4, 'idle'), ('2:59', 4, 'idle'), ('0:00', 4, 'idle'),
            ('12:00', 5, 'idle'), ('', 4, 'idle')]}
        images = list(references.values())
        self.assertEqual(len(set(images)), len(images), 'two references render alike')
        blank = references[('', 4, 'idle')]
        for key, image in references.items():
            if key[0]:
                self.assertGreater(image.differing_pixels(blank), 50, '%r barely differs from a blank display' % (key,))


class WindowAt120DpiTest(WindowTest):
    # A screen of 120 DPI: the font grows to 16 pixels, and the window and its
    # controls follow what that font measures.
    session_environment = {'QT_ENABLE_HIGHDPI_SCALING': '0', 'QT_FONT_DPI': '120'}

    def setUp(self):
        super().setUp()
        self.assertEqual(self.layout.dpi, 120, 'the session did not get a logical DPI of 120')


if __name__ == '__main__':
    unittest.main()
