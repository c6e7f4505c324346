#pragma once
// Marks a text the program shows so that the translation tools find it; the text itself is
// unchanged. The Qt side translates it in the named context when it shows it.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif
