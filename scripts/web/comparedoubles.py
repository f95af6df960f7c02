"""Compares the selection runs of the desktop and of the browser
(tests/tools/selectiondoubles.cpp): the values shown must be equal; the
stored doubles that differ are counted, with the largest difference (a value
near 0 on one side and 0 on the other counts many units in the last place). Exit status 1 when a shown value differs."""
import math
import sys

desktop, web = (open(path).read().splitlines() for path in sys.argv[1:3])
if len(desktop) != len(web):
    sys.exit(f"comparedoubles : {len(desktop)} lignes au bureau, {len(web)} dans le navigateur")
runs = shown_differ = stored = stored_differ = 0
largest = absolute = 0.0
for a, b in zip(desktop, web):
    if a.startswith("f0="):
        runs += 1
        if a != b:
            sys.exit(f"comparedoubles : réglages différents :\n  {a}\n  {b}")
    elif a.startswith("  shown"):
        if a != b:
            shown_differ += 1
            print(f"valeur affichée différente :\n  bureau     {a}\n  navigateur {b}")
    elif a.startswith("  stored"):
        for x, y in zip(a.split()[1:], b.split()[1:]):
            stored += 1
            if x != y:
                stored_differ += 1
                u, v = float.fromhex(x), float.fromhex(y)
                # In units of the last place of the larger, and as a difference.
                largest = max(largest, abs(u - v) / math.ulp(max(abs(u), abs(v))))
                absolute = max(absolute, abs(u - v))
print(f"sélection : {runs} lancements ; valeurs affichées différentes : {shown_differ} ; "
      f"doubles gardés différents : {stored_differ} sur {stored} "
      f"(écart au plus {absolute:.3g}, soit {largest:.3g} ulp du plus grand des deux)")
sys.exit(1 if shown_differ else 0)
