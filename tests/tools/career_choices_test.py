#!/usr/bin/env python3
"""The career's garage choices: the dearest affordable car, then the highest drift level owned
or affordable for it."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import career  # noqa: E402


class CareerChoices(unittest.TestCase):
    def test_best_car(self):
        cases = [  # cash, cars owned, car bought
            (1643, [1, 0, 0, 0, 0, 0], 1),
            (1499, [1, 0, 0, 0, 0, 0], None),
            (8179, [1, 1, 1, 0, 0, 0], 3),
            (30000, [1, 1, 1, 1, 1, 1], None),
        ]
        for cash, owned, bought in cases:
            self.assertEqual(career.best_car(cash, owned), bought, (cash, owned))

    def test_driver_command(self):
        cases = [  # driver, reaction, the control line that hands it the car
            ("reactive", 0.2, "drive reactive 0.2"),
            ("reactive", 0.15, "drive reactive 0.15"),
            ("keyboard", 0.2, "drive keyboard"),
        ]
        for driver, reaction, line in cases:
            self.assertEqual(career.driver_command(driver, reaction), line, (driver, reaction))

    def test_drift_choice(self):
        cases = [  # car, cash, levels owned (none, 1, 2), level pressed
            (1, 3044, [1, 0, 0], 2),
            (1, 1000, [1, 0, 0], 1),
            (1, 100, [1, 0, 0], None),
            (1, 1000, [1, 0, 1], 2),  # level 2 owned: level 1 is not bought over it
            (1, 0, [1, 1, 0], 1),
        ]
        for car, cash, owned, level in cases:
            self.assertEqual(career.drift_choice(car, cash, owned), level, (car, cash, owned))


if __name__ == "__main__":
    unittest.main()
