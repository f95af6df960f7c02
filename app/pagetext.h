#pragma once

#include <QString>

// What the visible windows say to assistive technology, one line per element
// that has something to say ("name | value | description"), in the order of
// the accessibility tree. In a browser, where Qt 6.4 gives screen readers
// little, the page reads it (and its test checks what a pupil sees).
QString textOfVisibleWindows();
