#!/usr/bin/env python3
"""Walks Bralune's accessibility tree over AT-SPI, as a screen reader does,
and drives it with keys (xdotool): in each window the focus, the quadrants'
names, the text, the results after a run, their announcement, the graph's
description and that every object names as its parent the one that lists it;
then Alt+F4."""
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


def ancestors(accessible):
    """The parents of accessible up to the application, as a screen reader climbs them."""
    found = []
    parent = accessible.parent
    while parent is not None and len(found) < 100:
        found.append(parent)
        parent = parent.parent
    return found


def describe(accessible):
    try:
        return "%s « %s »" % (accessible.getRoleName(), accessible.name)
    except Exception as error:
        return "? (%s)" % error


def stray_objects(accessible, reached):
    """The objects under accessible that do not name as their parent the object
    they were reached from, or that it does not list at their index: a screen
    reader climbs from the focus to the window through these links, and drops
    what it cannot place. reached gathers every object walked."""
    strays = []
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is None:
            strays.append("child %d of %s is missing" % (index, describe(accessible)))
            continue
        reached.append(child)
        parent, at = child.parent, child.getIndexInParent()
        if parent != accessible or at != index:
            strays.append("%s, child %d of %s, names %s as its parent, which puts it at %d"
                          % (describe(child), index, describe(accessible),
                             describe(parent) if parent is not None else "nothing", at))
        strays.extend(stray_objects(child, reached))
    return strays


def check_parents(app, window, title):
    """Every object of the window, from the application down, knows its parent."""
    reached = []
    strays = [] if window.parent == app else [title + ": the window does not name the application"]
    strays += stray_objects(window, reached)
    for stray in strays:
        print("atspi-walk:", title, "—", stray, file=sys.stderr)
    print("atspi-walk:", title, "—", len(reached), "objects,", len(strays), "whose parent does not list them")
    check(not strays, title + ": every object names as its parent the one that lists it")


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
        check(window in ancestors(field), title + ": from the focused field up to the window")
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
                             if o.name.startswith("A//A : génération initiale 0,25, génération finale ")])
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
    check_parents(app, window, title)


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
