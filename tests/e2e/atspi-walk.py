#!/usr/bin/env python3
"""Walks Bralune's accessibility tree over AT-SPI, as a screen reader does,
and drives it with keys (xdotool): in each window the focus, the quadrants'
names, the text, the results after a run, their announcement and the graph's
description; then Alt+F4."""
import subprocess
import sys
import time

import pyatspi

FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("atspi-walk: FAILED:", what, file=sys.stderr)
    return condition


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "120", *keys], check=True)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and (app.name or "").lower() == "bralune":
            return app
    return None


def walk(accessible, found):
    if accessible is None:
        return
    found.append(accessible)
    try:
        children = list(accessible)
    except Exception:
        return
    for child in children:
        walk(child, found)


def showing_window(app, name):
    for window in app:
        if window is not None and window.name == name and window.getState().contains(pyatspi.STATE_SHOWING):
            return window
    return None


def wait_for(what, probe, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        try:
            value = probe()
        except Exception:
            value = None
        if value:
            return value
        time.sleep(0.3)
    check(False, what)
    return None


def objects(window, role=None):
    found = []
    walk(window, found)
    return [o for o in found if role is None or o.getRole() == role]


def focused(window):
    """The deepest focused object: the panel's view has the focus, and in it the field."""
    found = [o for o in objects(window) if o.getState().contains(pyatspi.STATE_FOCUSED)]
    return found[-1] if found else None


def read_window(app, title, heading):
    window = wait_for("window " + title, lambda: showing_window(app, "Bralune — " + title))
    if window is None:
        return
    # The first field of the control panel has the focus.
    field = wait_for(title + ": focus in « Allèle 1 »",
                     lambda: (lambda f: f if f is not None and f.name == "Allèle 1" else None)(focused(window)))
    if field is not None:
        check(field.getRole() == pyatspi.ROLE_TEXT, title + ": the focused field is a text field")
    names = [o.name for o in objects(window)]
    for quadrant in ("Texte d'explication", "Paramètres", "Résultats"):
        check(any(o.name == quadrant and o.getRole() == pyatspi.ROLE_PANEL for o in objects(window)),
              title + ": quadrant " + quadrant)
    for internal in ("PanelHG", "PanelBD", "PanelBG", "FormLanceur"):
        check(not any(internal in n for n in names), title + ": no " + internal)
    check(heading in [o.name for o in objects(window, pyatspi.ROLE_HEADING)], title + ": heading " + heading)
    check(len(objects(window, pyatspi.ROLE_PARAGRAPH)) >= 5, title + ": the paragraphs of the text")
    chart = objects(window, pyatspi.ROLE_CHART)
    check(len(chart) == 1 and chart[0].name == "Graphique : fréquence de l'allèle A au fil des générations",
          title + ": the graph's name")

    key("Return")  # a run, from the first field
    line = wait_for(title + ": results after a run",
                    lambda: [o for o in objects(window, pyatspi.ROLE_LABEL)
                             if o.name.startswith("A//A : génération initiale 0.25, génération finale ")])
    notices = wait_for(title + ": the run announced",
                       lambda: [o for o in objects(window, pyatspi.ROLE_NOTIFICATION)
                                if o.name.startswith("Résultats : ")
                                and o.getState().contains(pyatspi.STATE_SHOWING)])
    if line and notices:
        check(line[0].name in notices[0].name, title + ": the announcement holds the genotype lines")
    chart = objects(window, pyatspi.ROLE_CHART)
    check(bool(chart) and chart[0].description.startswith(
        "Dernière courbe : la fréquence de l'allèle A part de 50\u00a0%"), title + ": the graph's description")
    print("atspi-walk:", title, "—", chart[0].description if chart else "")


def main():
    app = wait_for("Bralune on the accessibility bus", application, 30)
    if app is None:
        return 1
    read_window(app, "Sélection naturelle", "La sélection naturelle")
    # Maj+Tab twice from the first field: the button to the other window.
    key("shift+Tab", "shift+Tab", "Return")
    read_window(app, "Dérive génétique", "La dérive génétique")
    key("alt+F4")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
