"""The composite's layout numbers, read from the one header that holds
them (common/area_layout.h), so that the tests and the program agree."""

import os
import re

_HEADER = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                       "common", "area_layout.h")


def _read():
    values = {}
    with open(_HEADER, encoding="utf-8") as f:
        for name, expression in re.findall(r"constexpr int (k\w+) = ([^;]+);", f.read()):
            # A value is a number or a sum of values named before it.
            values[name] = sum(int(term) if term.strip().isdigit() else values[term.strip()]
                               for term in expression.split("+"))
    return values


_V = _read()
AREA_LEFT, AREA_TOP = _V["kAreaLeft"], _V["kAreaTop"]
AREA_WIDTH, AREA_HEIGHT = _V["kAreaWidth"], _V["kAreaHeight"]
OVERLAY_BAND_TOP, OVERLAY_BAND_BOTTOM = _V["kOverlayBandTop"], _V["kOverlayBandBottom"]
PANEL_LEFT, PANEL_TOP = _V["kPanelLeft"], _V["kPanelTop"]  # in the display area
PANEL_WIDTH, PANEL_HEIGHT = _V["kPanelWidth"], _V["kPanelHeight"]
